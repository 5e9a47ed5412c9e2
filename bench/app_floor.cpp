// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the startup benchmark: the least a full-screen window like the program's must do
// before its first frame. It shows one text label and paints a full-screen picture through a
// back buffer (composed there, then copied to the screen at once), then says when that frame is
// on the screen, and leaves.
//
// With --faces it also shows text in each font face the main window shows in its first frame
// (the system font at 13 pixels, the title's Arial at 21 pixels, the mission's italic, and the
// map's Arial written into the back buffer), so that the cost of those faces is on both sides.
#include "PremiereImage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <cstring>
#include <memory>
#include <optional>

namespace {
const QColor Marine(0, 0, 128);
constexpr int SystemePixels = 13;
constexpr int TitrePixels = 21;
const QString Arial = QStringLiteral("Arial");

QFont Police(const QFont& base, int pixels, const QString& famille = QString(),
             bool italique = false)
{
    QFont police = base;
    police.setPixelSize(pixels);
    if (!famille.isEmpty())
        police.setFamily(famille);
    police.setItalic(italique);
    return police;
}

class TFenetrePlancher : public QWidget
{
public:
    explicit TFenetrePlancher(bool faces)
        : m_texte(QStringLiteral("Appuyez sur commencer ..."), this)
    {
        if (faces)
            setFont(Police(font(), SystemePixels));
        const int ligne = m_texte.fontMetrics().height();
        m_texte.move(ligne, ligne);
        if (!faces)
            return;
        m_titre = std::make_unique<QLabel>(QStringLiteral("Cartilo ..."), this);
        m_titre->setFont(Police(font(), TitrePixels, Arial));
        m_titre->move(ligne, 3 * ligne);
        m_italique =
            std::make_unique<QLabel>(QStringLiteral(" Les coordonnées du point sont :"), this);
        m_italique->setFont(Police(font(), SystemePixels, QString(), true));
        m_italique->move(ligne, 6 * ligne);
        m_policeTampon = Police(font(), SystemePixels, Arial);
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
        if (m_policeTampon) {
            QPainter tampon(&m_tampon);
            tampon.setPen(Qt::white);
            tampon.setFont(*m_policeTampon);
            tampon.drawText(width() / 2, height() / 2, QStringLiteral("-2,5"));
        }
        QPainter ecran(this);
        ecran.setCompositionMode(QPainter::CompositionMode_Source);
        ecran.drawImage(QPoint(0, 0), m_tampon);
    }

private:
    QLabel m_texte;
    std::unique_ptr<QLabel> m_titre;
    std::unique_ptr<QLabel> m_italique;
    std::optional<QFont> m_policeTampon;
    QImage m_tampon;
};
} // namespace

int main(int argc, char* argv[])
{
    const bool faces = argc > 1 && std::strcmp(argv[1], "--faces") == 0;
    QApplication application(argc, argv);
    QuitterApresPremiereImage(application, EstFenetrePleinEcran);
    TFenetrePlancher fenetre(faces);
    fenetre.setWindowFlag(Qt::FramelessWindowHint);
    fenetre.setGeometry(QGuiApplication::primaryScreen()->geometry());
    fenetre.showFullScreen();
    return application.exec();
}
