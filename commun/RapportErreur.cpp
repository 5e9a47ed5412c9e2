// SPDX-License-Identifier: GPL-3.0-or-later
#include "RapportErreur.h"

#include "BoiteMessage.h"

#include <QScopeGuard>
#include <scores/store/ErreurFichier.h>

namespace {
// Turns exceptions into one French message on the screen. Errors caught by notify() go straight to
// rapporter(), while those caught by ExecuterEnSurete come through RapporterErreur, which looks up
// the running application. rapporter() then has texteErreur() choose the words and hands them to
// m_rapport, by default this function. The flag m_rapportEnCours is shared by both routes, so an
// error raised during a report is dropped.
void afficherRapport(const QString& texte)
{
    QWidget* proprietaire = QApplication::activeModalWidget();
    if (!proprietaire)
        proprietaire = QApplication::activeWindow();
    AfficherMessage(proprietaire, {texte, QApplication::applicationDisplayName(),
                                   QMessageBox::Critical, QMessageBox::Ok});
}
} // namespace

TApplicationQuorvel::TApplicationQuorvel(int& argc, char** argv)
    : QApplication(argc, argv), m_rapport(afficherRapport)
{
}

void TApplicationQuorvel::definirRapport(TFonctionRapport rapport)
{
    // An empty function restores the default box, so m_rapport can always be called.
    m_rapport = rapport ? std::move(rapport) : TFonctionRapport(afficherRapport);
}

bool TApplicationQuorvel::notify(QObject* destinataire, QEvent* evenement)
{
    try {
        return QApplication::notify(destinataire, evenement);
    } catch (...) {
        rapporter(std::current_exception());
        return false;
    }
}

bool TApplicationQuorvel::executerEnSurete(const std::function<void()>& action)
{
    return ExecuterEnSurete(action);
}

QString TApplicationQuorvel::texteErreur(const std::exception_ptr& erreur)
{
    try {
        // Rethrowing is the way to recover the type, and the pointer must not be null. Handlers
        // are tried in order, so the specific one stands before std::exception.
        std::rethrow_exception(erreur);
    } catch (const ErreurFichier& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QStringLiteral("Erreur inattendue : %1").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return QStringLiteral("Erreur inattendue.");
    }
}

void TApplicationQuorvel::rapporter(const std::exception_ptr& erreur)
{
    // An error raised while the report is open (a repaint behind the box, say) would open box
    // after box; the first report is enough.
    if (m_rapportEnCours)
        return;
    m_rapportEnCours = true;
    // Clears the flag even when the report throws; otherwise every later error would be silently
    // dropped.
    const auto finDuRapport = qScopeGuard([this] { m_rapportEnCours = false; });
    m_rapport(texteErreur(erreur));
}

void RapporterErreur(const std::exception_ptr& erreur) noexcept
{
    // A report that fails in turn has nowhere left to go: it is dropped.
    try {
        if (auto* application = qobject_cast<TApplicationQuorvel*>(QCoreApplication::instance()))
            application->rapporter(erreur);
        else
            afficherRapport(TApplicationQuorvel::texteErreur(erreur));
    } catch (...) {
    }
}
