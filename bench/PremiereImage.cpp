// SPDX-License-Identifier: GPL-3.0-or-later
#include "PremiereImage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

// An event filter on the application submits widget paints to the caller's test until one is
// accepted. That paint posts an event to the filter itself, whose handling prints the marker and
// ends the process.
class TGuetteurPremiereImage : public QObject
{
public:
    TGuetteurPremiereImage(QObject* parent, TEstPremiereImage estPremiereImage)
        : QObject(parent), m_estPremiereImage(std::move(estPremiereImage))
    {
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        // The filter also sees objects that are not widgets, so isWidgetType() must come before
        // the cast.
        if (evenement->type() == QEvent::Paint && !m_vue && objet->isWidgetType() &&
            m_estPremiereImage(*static_cast<QWidget*>(objet))) {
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
        // _Exit does not flush stdio buffers; without this the line could be lost in a pipe.
        std::fflush(stdout);
        std::_Exit(0);
    }

private:
    TEstPremiereImage m_estPremiereImage;
    bool m_vue = false;
};

} // namespace

void QuitterApresPremiereImage(QCoreApplication& application, TEstPremiereImage estPremiereImage)
{
    application.installEventFilter(
        new TGuetteurPremiereImage(&application, std::move(estPremiereImage)));
}

// On a 1920x1080 screen, a 1920x1040 window does not count, nor does a child widget of full size.
bool EstFenetrePleinEcran(const QWidget& peint)
{
    return peint.isWindow() && peint.screen() && peint.size() == peint.screen()->size();
}
