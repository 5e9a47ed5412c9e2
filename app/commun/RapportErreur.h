// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The application-level error report: every error that leaves an event handler (a damaged score
// file, an ini file that cannot be written...) ends the current event and is shown once, in
// French, in a message box. Nothing crashes and the windows stay open.
//
//     TApplicationQuorvel application(argc, argv);
//     application.setApplicationDisplayName(QStringLiteral("Cartilo"));
//     ...
//     return application.exec();

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

class TApplicationQuorvel : public QApplication
{
    Q_OBJECT

public:
    // Receives the French text of one error. The default shows a critical message box titled
    // with the application's display name, over the active modal dialog if any.
    using TFonctionRapport = std::function<void(const QString& texte)>;

    TApplicationQuorvel(int& argc, char** argv);

    void definirRapport(TFonctionRapport rapport);

    // Delivers the event; an exception thrown while handling it is reported and the event counts
    // as not handled.
    bool notify(QObject* destinataire, QEvent* evenement) override;

    // Runs `action` outside the event loop (e.g. building the main window) with the same report.
    // Returns false when it threw.
    bool executerEnSurete(const std::function<void()>& action);

    // The French text shown for an exception.
    static QString texteErreur(const std::exception_ptr& erreur);

private:
    void rapporter(const std::exception_ptr& erreur);

    TFonctionRapport m_rapport;
    bool m_rapportEnCours = false;
};
