#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "solver/ParameterRange.h"
#include "solver/Sweep.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QSlider;

namespace curv {

class ParameterAnimation;
class ParameterPanelHost;

// The solver page's live parameters, in a small window of its own beside the main one: one
// slider per held variable (every variable line but the selected one, the unknown). Moving a
// slider writes its value into the variable's line, solves the unknown again from its last root
// and plots the solver's graph again when it is on view; the panel shows d(unknown)/d(held) for
// every held variable at each new solution. One whole drag is one undo step.
//
// Updates never queue: a position that comes while an update runs (the search and the plot yield
// to events) replaces any other waiting one, and the last is always solved and drawn.
//
// Each slider's range and step are edited in the boxes beside it and kept in QSettings under the
// variable's name; without one kept, a range goes from 0 to twice the value (-10 to 10 for 0).
class ParameterPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kSettingsGroup = "ParameterPanel";

    explicit ParameterPanel(ParameterPanelHost& host, QWidget* parent = nullptr);
    ~ParameterPanel() override;

    // The rows, one per held variable, in list order.
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int rowOf(const QString& name) const;  // -1 when no row has the name
    QString rowName(int row) const;
    QSlider* slider(int row) const;
    QLineEdit* fromBox(int row) const;
    QLineEdit* toBox(int row) const;
    QLineEdit* stepBox(int row) const;
    QString sensitivityText(int row) const;
    ParameterRange range(int row) const;
    // What the panel says above the rows: the unknown, or why there are no sliders.
    QString heading() const;
    ParameterAnimation& animation() { return *animation_; }
    // How many updates were solved (positions skipped while one ran are not counted).
    int updatesRun() const { return updatesRun_; }

public slots:
    // Follows the variable list: new rows for a new equation or another unknown, the values of
    // the present rows otherwise.
    void syncWithList();
    // The same once the events at hand are handled: the list is changed a line at a time (an
    // undo, a new equation), and the rows follow only where the change ends.
    void scheduleSync();

signals:
    // An update is complete: solved, shown and, when the solver's graph is on view, drawn.
    void updated();

protected:
    void showEvent(QShowEvent* event) override;
    // A closed panel plays no more.
    void hideEvent(QHideEvent* event) override;

private:
    struct Row {
        int line = -1;
        std::string name;  // code page 437
        ParameterRange range;
        SweepPlan plan;
        QLabel* label = nullptr;
        QLineEdit* from = nullptr;
        QSlider* slider = nullptr;
        QLineEdit* to = nullptr;
        QLineEdit* step = nullptr;
        QLabel* value = nullptr;
        QLabel* sensitivity = nullptr;
    };
    struct Pending {
        int row;
        int position;
    };
    // What the rows were built for: the equation, the unknown and the held lines' names.
    struct Shape {
        std::string equation;
        int unknown = -1;
        std::vector<std::string> names;
        bool operator==(const Shape&) const = default;
    };

    // The animation steps the sliders itself and makes one undo step of a whole run.
    friend class ParameterAnimation;

    Shape shapeOfList() const;
    void rebuildRows(const Shape& shape);
    void addRow(int line, const std::string& name);
    void showValues();
    void showRange(Row& row);
    ParameterRange keptRange(const std::string& name, double value) const;
    void keepRange(const Row& row) const;
    void editRange(int row);

    void positionChanged(int row, int position);
    void runPending();
    void apply(const Pending& pending);
    void showSensitivities();
    void beginChange();
    void endChange();
    void startDrag();
    void finishDrag();

    ParameterPanelHost& host_;
    QLabel* heading_ = nullptr;
    QLabel* note_ = nullptr;
    QWidget* rowsWidget_ = nullptr;
    QGridLayout* grid_ = nullptr;
    ParameterAnimation* animation_ = nullptr;
    std::vector<Row> rows_;
    Shape shape_;
    std::optional<double> lastRoot_;
    std::optional<Pending> pending_;
    bool updating_ = false;
    bool dragging_ = false;
    bool releasePending_ = false;
    bool changeOpen_ = false;
    bool syncing_ = false;
    bool built_ = false;
    bool syncScheduled_ = false;
    std::vector<std::string> before_;  // the list when the change began
    int beforeCurrent_ = -1;
    int updatesRun_ = 0;
};

}  // namespace curv
