// SPDX-License-Identifier: GPL-3.0-or-later
// A yardstick of the startup benchmark: an empty Qt window shown full screen, which says when
// its first frame has been painted and flushed to the screen, and leaves.
#include "PremiereImage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {
class TFenetreNue : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::darkBlue); }
};
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Only a frame of the whole screen counts, as the program's does.
    QuitterApresPremiereImage(application, EstFenetrePleinEcran);
    TFenetreNue fenetre;
    fenetre.setWindowFlag(Qt::FramelessWindowHint);
    // At its final size from the start, as the program's window: without this the first frame
    // would be painted at the default size, a fraction of the screen.
    fenetre.setGeometry(QGuiApplication::primaryScreen()->geometry());
    fenetre.showFullScreen();
    return application.exec();
}
