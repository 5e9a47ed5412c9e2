// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the startup benchmark: the least a full-screen window like the program's must do
// before its first frame. It shows one text label and paints a full-screen picture through a
// back buffer (composed there, then copied to the screen at once), then says when that frame is
// on the screen, and leaves.
#include "PremiereImage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {
const QColor Marine(0, 0, 128);

class TFenetrePlancher : public QWidget
{
public:
    TFenetrePlancher() : m_texte(QStringLiteral("Appuyez sur commencer ..."), this)
    {
        m_texte.move(m_texte.fontMetrics().height(), m_texte.fontMetrics().height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal ratio = devicePixelRatioF();
        if (m_tampon.size() != size() * ratio) {
            m_tampon = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
            m_tampon.setDevicePixelRatio(ratio);
        }
        m_tampon.fill(Marine);
        QPainter ecran(this);
        ecran.setCompositionMode(QPainter::CompositionMode_Source);
        ecran.drawImage(QPoint(0, 0), m_tampon);
    }

private:
    QLabel m_texte;
    QImage m_tampon;
};
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QuitterApresPremiereImage(application, EstFenetrePleinEcran);
    TFenetrePlancher fenetre;
    fenetre.setWindowFlag(Qt::FramelessWindowHint);
    fenetre.setGeometry(QGuiApplication::primaryScreen()->geometry());
    fenetre.showFullScreen();
    return application.exec();
}
