// SPDX-License-Identifier: GPL-3.0-or-later
#include "Quorscor.h"

#include "CodeElev.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QTemporaryFile>
#include <algorithm>
#include <optional>
#include <scores/store/CheminAffichable.h>
#include <scores/store/DossierScores.h>
#include <scores/store/FichierScores.h>

namespace {
// Links the program to the pupil's scores: it finds the folder, has the pupil identified, holds
// the current note within its limits, and shows or records it. The dialogs are built afresh for
// each operation and work on the one register kept here, so folder and pupil outlive them.
// Identification has to come first, because showing and recording take the folder and code from
// that register.
const QString titreEtatScore = QStringLiteral("Etat du Score");
const QString titreDossierScores = QStringLiteral("Dossier des scores");
} // namespace

// Writing is tried for real: rights, read-only shares and full disks all show there.
std::optional<QString> TQuorScore::ProblemeDossierScores(const QString& dossier)
{
    const QFileInfo info(dossier);
    QString probleme;
    QString remede;
    if (!info.exists()) {
        probleme = QStringLiteral("Le dossier des scores n'existe pas :");
        remede = QStringLiteral("créer ce dossier");
    } else if (!info.isDir()) {
        probleme = QStringLiteral("Le dossier des scores n'est pas un dossier :");
        remede = QStringLiteral("choisir un vrai dossier");
    } else {
        // The X's are replaced to give a name not yet in use, so programs testing at once do not
        // collide, and the file is removed when essai goes out of scope.
        QTemporaryFile essai(QDir(dossier).filePath(QStringLiteral(".cartilo-essai-XXXXXX")));
        if (essai.open())
            return std::nullopt;
        probleme = QStringLiteral("Le dossier des scores ne peut pas être modifié :");
        remede = QStringLiteral("permettre d'écrire dans ce dossier");
    }
    // The file to change is the one that names the folder: the shared one for every account.
    const TDossierTrouve trouve = TrouverDossierScores();
    const QString fichier =
        trouve.source == TSourceDossier::Systeme ? trouve.fichier : CheminFichierIni();
    // The four texts go in with a single call, so a "%1" inside a folder name is not taken for a
    // place to fill.
    return QStringLiteral("%1\n« %2 »\n\nTes scores ne pourront pas être enregistrés.\n"
                          "Demande à ton enseignant de %3,\nou de changer la ligne « Scores= » "
                          "du fichier\n« %4 ».")
        .arg(probleme, CheminAffichable(dossier), remede, CheminAffichable(fichier));
}

namespace {
// Posted, so the program ends once the current event has been handled.
void demanderFinDuProgramme()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}
} // namespace

TQuorScore::TQuorScore(QObject* owner)
    : QObject(owner), m_programme(NomProgramme(QCoreApplication::applicationFilePath())),
      m_message(AfficherMessage), m_arguments(QCoreApplication::arguments().mid(1)),
      m_terminer(demanderFinDuProgramme)
{
    // Starts with no folder chosen; Identifier searches for one if the register still has none.
    setDossierScores(QString());
}

TQuorScore::~TQuorScore() = default;

// Keeps what precedes the first dot: "calcul.v2.exe" gives "CALCUL". Without a dot, indexOf
// returns -1 and left then keeps the whole name.
QString TQuorScore::NomProgramme(const QString& cheminExecutable)
{
    const QString nom = QFileInfo(cheminExecutable).fileName();
    // The family's programs have always seen upper-case names: their score lines use them.
    return nom.left(nom.indexOf(QLatin1Char('.'))).toUpper();
}

void TQuorScore::setNote(int note)
{
    if (note == m_note)
        return;
    const int bornee = std::clamp(note, noteMin, noteMax);
    // A note past a limit already reached changes nothing and sends no signal: at noteMax, noteMax
    // + 1 is brought back to noteMax.
    if (bornee == m_note)
        return;
    // Stored before the signal, so a receiver that reads the note back finds the new one.
    m_note = bornee;
    Q_EMIT NoteChangee(m_note);
}

void TQuorScore::setDossierScores(const QString& dossier)
{
    ChangerDossierScores(m_registre.DossierScores, dossier);
}

// The register goes by reference, so a dialog given this context must not outlive this object.
TContexteDialogues TQuorScore::contexte()
{
    return {m_registre, m_message, m_arguments};
}

bool TQuorScore::Identifier()
{
    if (m_registre.DossierScores.isEmpty())
        ChercherDossier();
    // Tested on the first call only, so the warning is not repeated. It does not stop the
    // identification: the pupil can go on without recording.
    if (m_premierAppel)
        if (const std::optional<QString> probleme = ProblemeDossierScores(m_registre.DossierScores))
            m_message(nullptr,
                      {*probleme, titreDossierScores, QMessageBox::Warning, QMessageBox::Ok});
    const bool identifie = IdentifierEleve();
    // Cleared only now, since the identification above needs to know whether this is the first
    // call.
    m_premierAppel = false;
    // A cancel ends the program only while no pupil is known; cancelling a later change of pupil
    // keeps the previous one.
    if (!identifie && m_registre.CodeEleve.isEmpty())
        m_terminer();
    return identifie;
}

bool TQuorScore::IdentifierEleve()
{
    // A registered pupil named on the command line is known before any dialog is built.
    if (TCodeEleveForm::AccepterSansDemander(contexte(), m_premierAppel, m_nom, m_prenom, m_classe))
        return true;
    TCodeEleveForm dialogue(contexte());
    return dialogue.IdentifierEleve(m_premierAppel, m_nom, m_prenom, m_classe) == QDialog::Accepted;
}

void TQuorScore::AfficherScore()
{
    TLigneScore ligne = TLigneScore::Pour(m_theme, m_programme);
    // The line already names the theme and program to look for; the tries and recorded score shown
    // below are read from it afterwards.
    ChercherLigne(m_registre.DossierScores, m_registre.CodeEleve, ligne, m_registre.FicheEleve);
    const QString texte = QStringLiteral("%1 : score actuel\n%2 : nombre d'essais\n%3 : score "
                                         "inscrit")
                              .arg(m_note)
                              .arg(ligne.NbEssais)
                              .arg(ligne.Resultat);
    m_message(nullptr, {texte, titreEtatScore, QMessageBox::NoIcon, QMessageBox::Ok});
}

bool TQuorScore::EnregistrerScore()
{
    // Building the dialog applies the command-line rule again, which leaves a pupil already in the
    // register alone.
    TCodeEleveForm dialogue(contexte());
    return dialogue.EnregistrerResultat(m_theme, m_programme, m_note);
}

TEnregistrementPartie TQuorScore::EnregistrerPartie(TLigneJournal ligne)
{
    // Theme and score are set here, replacing whatever the caller put in its line. The theme is
    // cut to what a score line's field can hold.
    ligne.theme = m_theme.left(decltype(TLigneScore::Theme)::capacite);
    ligne.score = m_note;
    TCodeEleveForm dialogue(contexte());
    return dialogue.EnregistrerPartie(m_theme, m_programme, m_note, ligne);
}

void TQuorScore::VoirScores()
{
    TCodeEleveForm dialogue(contexte());
    dialogue.VoirScoresEleve();
}

// Identifier calls this only when the register has no folder, so one that is already set is kept.
void TQuorScore::ChercherDossier()
{
    ChercherDossierScores(m_registre.DossierScores);
}
