/*
 * Builds a modeless settings dialog with a calculator frame and a graphing frame, and keeps its
 * controls and one ModeSettings object in step. The constructor creates the controls, fills them
 * from the settings and only then connects them, so the first filling writes nothing back. From
 * then on each toggle or keystroke goes straight into the settings, and there is no step that
 * applies or cancels. Changes to certain settings also emit graphSettingsChanged. Each time the
 * dialog is shown, it reads the settings again, which picks up values changed elsewhere while it
 * was hidden.
 */
#include "shell/ui/CalcMode.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "calculator/ui/InputLine.h"
#include "engine/ui/Cp437Text.h"

namespace curv {

namespace {

// Child widgets inherit the bold font set here, so every control with text that goes into such a
// frame is passed through plain() first.
QGroupBox* boldFrame(const QString& caption) {
    auto* frame = new QGroupBox(caption);
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    return frame;
}

// The frames' captions are bold; their contents keep the normal weight.
template <typename W>
W* plain(W* widget, QFont font) {
    font.setBold(false);  // set explicitly, or the frame's bold would be inherited
    widget->setFont(font);
    return widget;
}

// Groups radio buttons visually inside a bold frame. It has no title, so the inherited bold never
// shows on it, and its buttons still need plain().
QGroupBox* captionlessFrame() {
    auto* frame = new QGroupBox;
    frame->setFlat(false);
    return frame;
}

}  // namespace

CalcMode::CalcMode(ModeSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      settings_(settings) {
    setObjectName("CalcMode");
    setWindowTitle("Mode Settings");
    // The main window stays usable while the dialog is open, so a computation may start between
    // two edits and must find the settings already up to date.
    setModal(false);

    auto* frames = new QHBoxLayout;
    frames->addWidget(createCalculatorFrame());
    frames->addWidget(createGraphingFrame());

    ok_ = new QPushButton("OK");
    ok_->setObjectName("OK");
    // Enter in an accuracy box presses OK, which only hides the dialog because the text is already
    // stored.
    ok_->setDefault(true);
    about_ = new QPushButton("About");
    about_->setObjectName("About");
    // Push buttons in a dialog are auto-default, so without this About would take over the Enter
    // key whenever it had the focus.
    about_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(about_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // This order matters: both frames must exist before their controls are filled, and the
    // connections come last so that filling them emits no graphSettingsChanged from the
    // constructor.
    showSettings();
    createConnections();
}

QWidget* CalcMode::createCalculatorFrame() {
    QGroupBox* frame = boldFrame("Calculator");
    const QFont font = this->font();

    showWork_ = plain(new QCheckBox("Show all work"), font);
    showWork_->setObjectName("ShowWork");

    // The array index is the reverse of the radian flag: 0 is Radian, 1 is Degree. Degree is
    // merely placed first on screen.
    trigMode_[1] = plain(new QRadioButton("Degree"), font);
    trigMode_[1]->setObjectName("TrigMode1");
    trigMode_[0] = plain(new QRadioButton("Radian"), font);
    trigMode_[0]->setObjectName("TrigMode0");
    // The explicit group makes the two buttons exclude each other whatever widget they end up in;
    // the frame owns the group.
    auto* trigGroup = new QButtonGroup(frame);
    trigGroup->addButton(trigMode_[1]);
    trigGroup->addButton(trigMode_[0]);
    auto* trig = new QVBoxLayout;
    trig->addWidget(trigMode_[1]);
    trig->addWidget(trigMode_[0]);
    trig->addStretch(1);

    // Top to bottom: Floating Point, Fixed Point, Scientific, Engineering, Fractional.
    const std::array<std::pair<int, const char*>, 5> notations = {{{0, "Floating Point"},
                                                                   {3, "Fixed Point"},
                                                                   {1, "Scientific"},
                                                                   {2, "Engineering"},
                                                                   {4, "Fractional"}}};
    QGroupBox* notationFrame = captionlessFrame();
    auto* notationLayout = new QVBoxLayout(notationFrame);
    auto* notationGroup = new QButtonGroup(frame);
    // The index, not the row, is the value stored in settings_.notation and the position in
    // notation_. Fixed Point, for example, is in the second row but is named Notation3 and stores
    // 3. Reordering the rows is harmless; renumbering them changes the meaning of stored settings.
    for (const auto& [index, caption] : notations) {
        auto* button = plain(new QRadioButton(caption), font);
        button->setObjectName(QString("Notation%1").arg(index));
        notation_[static_cast<std::size_t>(index)] = button;
        notationGroup->addButton(button, index);
        notationLayout->addWidget(button);
    }

    auto* middle = new QHBoxLayout;
    middle->addLayout(trig);
    middle->addWidget(notationFrame);

    eqnAcc_ = plain(new QLineEdit, font);
    eqnAcc_->setObjectName("EqnAcc");
    eqnAcc_->setAlignment(Qt::AlignRight);
    eqnAcc_->setFixedWidth(48);
    eqnAcc_->setMaxLength(InputLine::MaxLength);
    eqnAcc_->setValidator(newCp437Validator(eqnAcc_));
    auto* accuracy = new QHBoxLayout;
    accuracy->addWidget(plain(new QLabel("Eqn accuracy (1-100):"), font));
    accuracy->addWidget(eqnAcc_);

    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(showWork_);
    layout->addLayout(middle);
    layout->addStretch(1);
    layout->addLayout(accuracy);
    return frame;
}

QWidget* CalcMode::createGraphingFrame() {
    QGroupBox* frame = boldFrame("Graphing");
    const QFont font = this->font();

    axesFlag_ = plain(new QCheckBox("Show x and y axes"), font);
    axesFlag_->setObjectName("AxesFlag");
    axesLabel_ = plain(new QCheckBox("Show axes labels"), font);
    axesLabel_->setObjectName("AxesLabel");
    showCoord_ = plain(new QCheckBox("Show coordinates"), font);
    showCoord_->setObjectName("ShowCoord");

    QGroupBox* lineFrame = captionlessFrame();
    auto* lineLayout = new QHBoxLayout(lineFrame);
    auto* lineGroup = new QButtonGroup(frame);
    const std::array<const char*, 2> lineCaptions = {"Graph lines", "Graph dots"};
    // Here the index doubles as the flag: button 0 draws lines and button 1 dots, matching
    // graphDots false and true.
    for (int i = 0; i < 2; ++i) {
        graphLine_[i] = plain(new QRadioButton(lineCaptions[i]), font);
        graphLine_[i]->setObjectName(QString("GraphLine%1").arg(i));
        lineGroup->addButton(graphLine_[i], i);
        lineLayout->addWidget(graphLine_[i]);
    }

    auto* simulGroup = new QButtonGroup(frame);
    const std::array<const char*, 2> simulCaptions = {"Simultaneous graphing",
                                                      "Sequential graphing"};
    for (int i = 0; i < 2; ++i) {
        simulGraph_[i] = plain(new QRadioButton(simulCaptions[i]), font);
        simulGraph_[i]->setObjectName(QString("SimulGraph%1").arg(i));
        simulGroup->addButton(simulGraph_[i], i);
    }

    graphAcc_ = plain(new QLineEdit, font);
    graphAcc_->setObjectName("GraphAcc");
    graphAcc_->setFixedWidth(48);
    graphAcc_->setMaxLength(InputLine::MaxLength);
    graphAcc_->setValidator(newCp437Validator(graphAcc_));
    auto* accuracy = new QHBoxLayout;
    accuracy->addWidget(plain(new QLabel("Graphing accuracy (1-100):"), font));
    accuracy->addWidget(graphAcc_);

    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(axesFlag_);
    layout->addWidget(axesLabel_);
    layout->addWidget(showCoord_);
    layout->addWidget(lineFrame);
    layout->addWidget(simulGraph_[0]);
    layout->addWidget(simulGraph_[1]);
    layout->addStretch(1);
    layout->addLayout(accuracy);
    return frame;
}

// Also runs after the connections exist, and then a control that changes fires its handler. That
// handler writes back the value just read, so graphSetting sees no difference and stays silent.
// With radian newly true, for example, checking trigMode_[0] reports true, which equals the
// setting.
void CalcMode::showSettings() {
    showWork_->setChecked(settings_.showWork);
    trigMode_[settings_.radian ? 0 : 1]->setChecked(true);
    eqnAcc_->setText(fromCp437(settings_.eqnAcc));
    // A notation outside 0 to 4 would index past the array. It is left as it is in the settings,
    // and the buttons keep their previous selection.
    if (settings_.notation >= 0 && settings_.notation < 5) {
        notation_[static_cast<std::size_t>(settings_.notation)]->setChecked(true);
    }
    axesFlag_->setChecked(settings_.axesFlag);
    axesLabel_->setChecked(settings_.axesLabel);
    showCoord_->setChecked(settings_.showCoord);
    graphLine_[settings_.graphDots ? 1 : 0]->setChecked(true);
    if (settings_.simulGraph == 0 || settings_.simulGraph == 1) {
        simulGraph_[static_cast<std::size_t>(settings_.simulGraph)]->setChecked(true);
    }
    graphAcc_->setText(fromCp437(settings_.graphAcc));
}

void CalcMode::createConnections() {
    // Writes a setting the graph depends on, telling of a real change.
    const auto graphSetting = [this](auto& setting, auto value) {
        // Stops the echo from showSettings() and keeps listeners from reacting to a value that did
        // not change.
        if (setting == value) return;
        // Stored before the signal goes out, so a listener that reads the settings already finds
        // the new value.
        setting = std::move(value);
        emit graphSettingsChanged();
    };
    connect(showWork_, &QCheckBox::toggled, this, [this](bool on) { settings_.showWork = on; });
    // One button of the pair is enough: choosing Degree unchecks Radian, whose toggled(false)
    // clears the flag.
    connect(trigMode_[0], &QRadioButton::toggled, this,
            [this, graphSetting](bool on) { graphSetting(settings_.radian, on); });
    // The accuracy boxes hold free text; readers take its leading number when they need it.
    connect(eqnAcc_, &QLineEdit::textChanged, this, [this, graphSetting](const QString& text) {
        // Text that cannot be converted to the code page is stored as an empty string. Every edit
        // counts as a change, so typing 10 into an empty box stores and signals first 1, then 10.
        graphSetting(settings_.eqnAcc, toCp437(text).value_or(std::string()));
    });
    for (int i = 0; i < 5; ++i) {
        connect(notation_[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this, i](bool on) {
                    // Choosing another notation toggles two buttons. Going from 0 to 3, button 0
                    // reports false and is ignored, and button 3 reports true and stores 3, so the
                    // result does not depend on the order of the signals.
                    if (on) settings_.notation = i;
                });
    }
    connect(axesFlag_, &QCheckBox::toggled, this,
            [this, graphSetting](bool on) { graphSetting(settings_.axesFlag, on); });
    connect(axesLabel_, &QCheckBox::toggled, this,
            [this, graphSetting](bool on) { graphSetting(settings_.axesLabel, on); });
    connect(showCoord_, &QCheckBox::toggled, this, [this](bool on) { settings_.showCoord = on; });
    // As with Radian, the dots button alone carries both states, since choosing lines unchecks it.
    connect(graphLine_[1], &QRadioButton::toggled, this,
            [this, graphSetting](bool on) { graphSetting(settings_.graphDots, on); });
    for (int i = 0; i < 2; ++i) {
        connect(simulGraph_[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this, i](bool on) {
                    // The setting is a number rather than a flag, so both buttons are connected
                    // and only the newly checked one writes its index. No graphSettingsChanged
                    // follows.
                    if (on) settings_.simulGraph = i;
                });
    }
    connect(graphAcc_, &QLineEdit::textChanged, this, [this, graphSetting](const QString& text) {
        graphSetting(settings_.graphAcc, toCp437(text).value_or(std::string()));
    });
    // Hiding keeps the dialog and its controls alive for the next showing.
    connect(ok_, &QPushButton::clicked, this, &QDialog::hide);
    connect(about_, &QPushButton::clicked, this, &CalcMode::aboutClicked);
}

void CalcMode::showEvent(QShowEvent* event) {
    // Refreshes the controls before the base class handles the event. A setting changed directly
    // while the dialog stays open is not noticed here and needs its own call to showSettings().
    showSettings();
    QDialog::showEvent(event);
}

}  // namespace curv
