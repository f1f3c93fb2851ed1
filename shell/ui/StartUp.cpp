/*
 * Builds the start-up panel and runs it in its two roles. As the splash, load shows it, runs the
 * start-up work and disposes of it; as the About box, the caller enlarges and shows it, and OK
 * closes it. Both ways end in deleteLater, so the window must be created with new.
 */
#include "shell/ui/StartUp.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace curv {

namespace {

// The label spans the window's full width, so centring its text centres it in the window.
QLabel* centredLabel(QWidget* parent, const QString& text, int topTwips, int heightTwips) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setGeometry(0, StartUp::pixels(topTwips), StartUp::pixels(StartUp::kWidthTwips),
                       StartUp::pixels(heightTwips));
    return label;
}

}  // namespace

StartUp::StartUp(QWidget* parent)
    // A splash-type window has no title bar, no control box and no task-bar entry.
    : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("StartUp");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setFixedSize(pixels(kWidthTwips), pixels(kSplashHeightTwips));

    title_ = centredLabel(this, QStringLiteral("Curvimetry"), 120, 600);
    QFont titleFont(QStringLiteral("Sans Serif"), 24);
    titleFont.setStyleHint(QFont::SansSerif);
    title_->setFont(titleFont);
    centredLabel(this, QStringLiteral("Version 1.10"), 780, 300);
    centredLabel(this,
                 QString::fromUtf8("Copyright \u00A9 2026 the Curvimetry developers.\n"
                                   "They reserve all rights in this program."),
                 1230, 600);

    // Placed just below the splash's height, so only the taller About box shows it.
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName("Ok");
    const int okWidth = pixels(1215);
    // The button's top is at pixel 136 and the splash is 135 high, so it lies wholly outside. The
    // About box is 182 high and shows it down to its lower edge at 161.
    ok_->setGeometry((width() - okWidth) / 2, pixels(kOkTopTwips), okWidth, pixels(375));
    connect(ok_, &QPushButton::clicked, this, [this] {
        hide();
        deleteLater();
    });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The taller About height is used in both roles, so the box is centred once enlarged and
        // the splash sits slightly high.
        move(area.center() - QPoint(width() / 2, pixels(kAboutHeightTwips) / 2));
    }
}

bool StartUp::load(Role role, const std::function<void()>& startProgram) {
    if (role == Role::AboutBox) return false;
    show();
    raise();
    // Paints at once instead of waiting for the event loop, which does not run during
    // startProgram.
    repaint();
    // Let the window system map and draw the splash before the slow steps.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (startProgram) startProgram();
    hide();
    // Deletion waits for the event loop, so the object is still valid when load returns.
    deleteLater();
    return true;
}

void StartUp::enlargeForAbout() {
    setFixedSize(pixels(kWidthTwips), pixels(kAboutHeightTwips));
}

}  // namespace curv
