// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the startup benchmark: an empty Qt window shown full screen, which says when
// its first frame has been painted and flushed to the screen, and leaves.
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {
class TFenetreNue : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::darkBlue);
        // Only a frame of the whole screen counts, as the program's does.
        if (m_premiere && size() == screen()->size()) {
            m_premiere = false;
            // Once the frame is on the screen: the same moment the program reports.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
    }

    bool event(QEvent* evenement) override
    {
        if (evenement->type() != QEvent::User)
            return QWidget::event(evenement);
        std::puts("premiere-image");
        std::fflush(stdout);
        std::_Exit(0);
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
    // At its final size from the start, as the program's window: without this the first frame
    // would be painted at the default size, a fraction of the screen.
    fenetre.setGeometry(QGuiApplication::primaryScreen()->geometry());
    fenetre.showFullScreen();
    return application.exec();
}
