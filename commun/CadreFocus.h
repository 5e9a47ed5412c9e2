// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

// A frame drawn around whichever control of a window has the keyboard focus, so that a pupil on
// the keyboard always sees where it stands: the style's own focus marks are faint on the silver
// panels (a level list shows none at all).
//
//     auto* cadre = new TCadreFocus(fenetre);   // owned by the window
//     cadre->Exclure(carte);                    // the map draws its own mark
class TCadreFocus : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Epaisseur = 2;
    static inline const QColor Couleur = QColor(0, 0, 160);

    explicit TCadreFocus(QWidget* fenetre);

    // A control that shows its focus itself.
    void Exclure(QWidget* controle) { m_exclus = controle; }
    // The control framed, or nullptr when the frame is hidden.
    QWidget* Encadre() const { return isVisible() ? m_encadre.data() : nullptr; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    void Suivre(QWidget* controle);
    void Placer();

    QPointer<QWidget> m_fenetre;
    QPointer<QWidget> m_encadre;
    QPointer<QWidget> m_exclus;
};
