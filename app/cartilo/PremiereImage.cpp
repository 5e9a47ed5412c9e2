// SPDX-License-Identifier: GPL-3.0-or-later
#include "PremiereImage.h"

#include "QuorPlan.h"
#include "Unit1.h"
#include "ui_Unit1.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdio>
#include <cstdlib>

namespace {

class TGuetteurPremiereImage : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Paint && !m_vue) {
            m_vue = true;
            // Handled once the whole window has been painted and flushed to the screen, ahead
            // of anything else posted meanwhile.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return QObject::eventFilter(objet, evenement);
    }

    bool event(QEvent* evenement) override
    {
        if (evenement->type() != QEvent::User)
            return QObject::event(evenement);
        std::puts("premiere-image");
        std::fflush(stdout);
        // At once: what the program does after its first frame is not part of its startup.
        std::_Exit(0);
    }

private:
    bool m_vue = false;
};

} // namespace

void QuitterApresPremiereImageSiDemande(TForm1& fenetre)
{
    if (qEnvironmentVariableIsEmpty("CARTILO_QUITTER_APRES_PREMIERE_IMAGE"))
        return;
    TQuorPlan* plan = fenetre.Controles().QuorPlan1;
    plan->installEventFilter(new TGuetteurPremiereImage(plan));
}
