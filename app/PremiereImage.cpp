// SPDX-License-Identifier: GPL-3.0-or-later
#include "PremiereImage.h"

#include "QuorPlan.h"
#include "Unit1.h"
#include "ui_Unit1.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace {

// When the environment variable read below is not empty, an event filter on the map widget waits
// for its first paint event and queues a call that ends the event loop with code 0. The filter
// passes each event on, so the map paints as usual.
class TGuetteurPremiereImage : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Paint && !m_vue) {
            m_vue = true;
            // Queued: the frame being painted is flushed to the screen first.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(objet, evenement);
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
    // The map is also the filter's parent, so the filter is deleted with it.
    plan->installEventFilter(new TGuetteurPremiereImage(plan));
}
