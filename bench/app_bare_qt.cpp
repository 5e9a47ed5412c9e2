// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the startup benchmark: an empty Qt window shown full screen, which says when
// its first frame has been painted and leaves.
#include <QApplication>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cstdio>

namespace {
class TFenetreNue : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::darkBlue);
        if (m_premiere) {
            m_premiere = false;
            std::puts("premiere-image");
            std::fflush(stdout);
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
    }

private:
    bool m_premiere = true;
};
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    TFenetreNue fenetre;
    fenetre.setWindowFlag(Qt::FramelessWindowHint);
    fenetre.showFullScreen();
    return application.exec();
}
