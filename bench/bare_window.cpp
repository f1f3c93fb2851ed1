// The yardstick for start-up: a bare Qt Widgets window of about our window's size, with one
// label, and nothing else. bench/startup.sh compares our program against it.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare window");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("A bare Qt window."));
    window.resize(850, 480);
    window.show();
    return QApplication::exec();
}
