#include <QApplication>
#include <QLabel>
#include <QMainWindow>

// The editor's panels arrive subsystem by subsystem; until then the window is an empty frame.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kavren VFX");
    QMainWindow window;
    window.setWindowTitle("Kavren VFX");
    window.resize(1440, 900);
    auto* label = new QLabel("Kavren VFX", &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.show();
    return QApplication::exec();
}
