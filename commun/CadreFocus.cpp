// SPDX-License-Identifier: GPL-3.0-or-later
#include "CadreFocus.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace {
// Space between the control and its frame.
constexpr int Ecart = 1;
} // namespace

TCadreFocus::TCadreFocus(QWidget* fenetre) : QWidget(fenetre), m_fenetre(fenetre)
{
    setObjectName(QStringLiteral("CadreFocus"));
    // The frame lies over the control's edges, so mouse events must pass through to what is
    // beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // The signal is application-wide and also reports controls of other windows; Suivre sorts them
    // out.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* maintenant) { Suivre(maintenant); });
}

void TCadreFocus::Suivre(QWidget* controle)
{
    // Only the framed control may carry the filter, so the previous one loses it before the choice
    // below. The pointer is null if that control has been destroyed.
    if (m_encadre)
        m_encadre->removeEventFilter(this);
    // A parent is required because the frame becomes the control's sibling. Focus in another
    // window, or nowhere, fails the test and hides the frame.
    const bool aEncadrer = controle && controle != m_exclus && controle->parentWidget() &&
                           controle->window() == m_fenetre && m_fenetre->isAncestorOf(controle);
    m_encadre = aEncadrer ? controle : nullptr;
    if (!m_encadre) {
        hide();
        return;
    }
    m_encadre->installEventFilter(this);
    Placer();
}

// Beside the control, in its parent, above its neighbours.
void TCadreFocus::Placer()
{
    if (!m_encadre || !m_encadre->isVisible()) {
        hide();
        return;
    }
    // The control's geometry is relative to its parent, so the frame must share that parent.
    // setParent hides a widget, which is why show() comes last.
    if (parentWidget() != m_encadre->parentWidget())
        setParent(m_encadre->parentWidget());
    // 2 + 1 = 3 pixels a side: a 100 x 24 control at (10, 10) gets a 106 x 30 frame at (7, 7).
    const int marge = Epaisseur + Ecart;
    setGeometry(m_encadre->geometry().adjusted(-marge, -marge, marge, marge));
    raise();
    show();
}

bool TCadreFocus::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == m_encadre) {
        switch (evenement->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // One call serves all four events, since Placer hides the frame when the control is no
            // longer visible.
            Placer();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(objet, evenement);
}

void TCadreFocus::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    QPen stylo(Couleur, Epaisseur);
    stylo.setJoinStyle(Qt::MiterJoin);
    peintre.setPen(stylo);
    // A pen is centred on its line, so the rectangle shrinks by half the thickness, here 1 pixel,
    // to keep the whole stroke inside the widget.
    const qreal demi = Epaisseur / 2.0;
    peintre.drawRect(QRectF(rect()).adjusted(demi, demi, -demi, -demi));
}
