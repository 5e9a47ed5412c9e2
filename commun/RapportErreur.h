// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The application-level error report: every error of an event handler (a damaged score file, an
// ini file that cannot be written...) ends the handler's action and is shown once, in French, in
// a message box. Nothing crashes and the windows stay open.
//
// Qt is built without exception tables: an exception must never unwind through one of its
// frames. So every handler (slot, overridden event handler, event filter) runs its body through
// ExecuterEnSurete, or is connected through EnSurete, and catches its errors itself; notify() is
// only the last net.
//
//     connect(bouton, &QPushButton::clicked, this, EnSurete(this, &TFenetre::BoutonClic));
//     void TFenetre::closeEvent(QCloseEvent* e) { ExecuterEnSurete([&] { ... }); }

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <utility>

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

    // Shows the error through the report, unless a report is already open.
    void rapporter(const std::exception_ptr& erreur);

private:
    TFonctionRapport m_rapport;
    bool m_rapportEnCours = false;
};

// Reports an error caught at a handler's boundary through the application's report (a plain
// critical box when the application is not a TApplicationQuorvel). Never throws.
void RapporterErreur(const std::exception_ptr& erreur) noexcept;

// Runs a handler's body; an exception stops the body, is reported, and gives false.
template <typename Corps> bool ExecuterEnSurete(Corps&& corps) noexcept
{
    std::exception_ptr erreur;
    try {
        std::forward<Corps>(corps)();
        return true;
    } catch (...) {
        erreur = std::current_exception();
    }
    // Outside the handler: the report's modal loop runs no event inside a catch block.
    RapporterErreur(erreur);
    return false;
}

// A slot for connect(): runs the member function through ExecuterEnSurete.
template <typename Objet, typename... Arguments>
auto EnSurete(Objet* objet, void (Objet::*methode)(Arguments...))
{
    return [objet, methode](Arguments... arguments) {
        ExecuterEnSurete([&] { (objet->*methode)(std::forward<Arguments>(arguments)...); });
    };
}

// A slot for connect() from a lambda (or any function object) taking no argument.
template <typename Fonction> auto EnSurete(Fonction fonction)
{
    return [fonction = std::move(fonction)] { ExecuterEnSurete(fonction); };
}
