#pragma once

#include <QFrame>
#include <functional>

class QLabel;
class QPushButton;

namespace curv {

// The start-up window: a small frameless panel with the program's name, version and notice of
// rights. At start it is the splash shown while the main window is built and the memory image is
// read; later the same window, made taller so that its OK button comes into view, is the About
// box. It keeps no entry in the task bar.
class StartUp : public QFrame {
    Q_OBJECT
public:
    // Sizes in twips (1440 to the inch), converted at 15 twips to a logical pixel.
    static constexpr int kWidthTwips = 5055;
    static constexpr int kSplashHeightTwips = 2025;
    static constexpr int kAboutHeightTwips = 2725;
    static constexpr int kOkTopTwips = 2040;
    static constexpr int pixels(int twips) { return (twips + 7) / 15; }

    explicit StartUp(QWidget* parent = nullptr);

    // What the window is made for.
    enum class Role { Splash, AboutBox };

    // The window's load handling. As the About box nothing happens here: its caller sizes and
    // shows it. As the splash it shows and paints itself at once, runs startProgram (build the
    // main window, read the memory image, show the main window) and then destroys itself.
    // Returns whether it was the splash.
    bool load(Role role, const std::function<void()>& startProgram);

    // The About box's height, which brings the OK button into view.
    void enlargeForAbout();

    QPushButton* okButton() const { return ok_; }
    QLabel* titleLabel() const { return title_; }

private:
    QLabel* title_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace curv
