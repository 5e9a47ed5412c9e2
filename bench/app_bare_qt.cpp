// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the startup benchmark: an empty Qt window shown full screen, which says when
// its first frame has been painted and flushed to the screen, and leaves.
#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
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
        if (m_premiere) {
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
    fenetre.showFullScreen();
    return application.exec();
}
