// SPDX-License-Identifier: GPL-3.0-or-later
// The run journal: over any existing content, reading never fails and every line it reads
// writes back as itself; appending keeps the old bytes, and the new line reads back whole after
// every line that read before. The summarising reader gives the same runs, state and damaged lines
// as the full one. Half the inputs come after a quarter of a mebibyte, so that their lines run
// across the end of a reading's first block.
#include "Propriete.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <scores/store/ErreurFichier.h>
#include <scores/store/FichierJournal.h>

namespace {

const QStringList Codes = {"inversion", "signe_x", "signe_y", "deux_signes",    "axe",
                           "demi",      "unite",   "origine", "une_coordonnee", "autre",
                           "ecriture"};

// A run as Cartilo records one, drawn from the input.
TLigneJournal LigneDe(TEntree& entree)
{
    TLigneJournal ligne;
    ligne.horodatage = QDateTime(
        QDate(2000 + entree.octet() % 100, 1 + entree.octet() % 12, 1 + entree.octet() % 28),
        QTime(entree.octet() % 24, entree.octet() % 60, entree.octet() % 60));
    ligne.niveau = entree.octet() % 5;
    ligne.lecture = entree.octet() % 2;
    ligne.theme = QStringLiteral("CARTI%1%2").arg(ligne.niveau).arg(ligne.lecture ? "Lu" : "");
    ligne.score = entree.octet() % 101;
    const int questions = entree.octet() % (NbQuestionsJournal + 1);
    for (int i = 0; i < questions; ++i) {
        TQuestionJournal question;
        question.cibleX = (int(entree.octet()) - 128) / 2.0;
        question.cibleY = (int(entree.octet()) - 128) / 2.0;
        question.essais = entree.octet() % 30;
        question.passee = entree.octet() % 2;
        const int erreurs = question.essais == 0 ? 0 : entree.octet() % (question.essais + 1);
        for (int e = 0; e < erreurs; ++e)
            question.erreurs << Codes[entree.octet() % Codes.size()];
        ligne.questions << question;
    }
    return ligne;
}

// Nothing, or the header and one long damaged line ending a little before the end of a reading's
// first block, so that the lines of the input run across it.
QByteArray Devant(TEntree& entree)
{
    if (entree.octet() % 2 == 0)
        return {};
    constexpr int reculMax = 256;
    const qsizetype debutEntree = TailleBlocJournal - entree.octet() % reculMax;
    const QByteArray entete = QByteArray(EnTeteJournal) + '\n';
    return entete + QByteArray(debutEntree - entete.size() - 1, 'x') + '\n';
}

void Ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile fichier(chemin);
    EXIGER(fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size());
}

QByteArray Lire(const QString& chemin)
{
    QFile fichier(chemin);
    EXIGER(fichier.open(QIODevice::ReadOnly));
    return fichier.readAll();
}

void LignesRelues(const TLectureJournal& lecture, qsizetype nbLignes)
{
    EXIGER(lecture.etat == TLectureJournal::TEtat::Lu);
    EXIGER(lecture.lignes.size() + lecture.nbAbimees <= nbLignes);
    EXIGER(lecture.abimees.size() == std::min<qint64>(lecture.nbAbimees, AbimeesGardees));
    for (const TLigneJournal& ligne : lecture.lignes)
        EXIGER(AnalyserLigneJournal(FormaterLigneJournal(ligne)) == ligne);
    for (const TLigneAbimee& abimee : lecture.abimees)
        EXIGER(!abimee.raison.isEmpty() && abimee.numero >= 1 && abimee.numero <= nbLignes);
}

// The summary of the same bytes: each run as the full reading has it, the same damaged lines.
void ResumeIdentique(const QString& chemin, const TLectureJournal& complete)
{
    qsizetype suivante = 0;
    const TLectureJournal resume = ParcourirJournal(chemin, [&](const TSeanceJournal& seance) {
        EXIGER(suivante < complete.lignes.size());
        const TLigneJournal& ligne = complete.lignes[suivante++];
        EXIGER(seance.horodatage == THorodatage::De(ligne.horodatage) &&
               seance.horodatage.EcartUtc() == ligne.horodatage.offsetFromUtc());
        EXIGER(QLatin1String(seance.programme) == ligne.programme);
        EXIGER(QLatin1String(seance.theme) == ligne.theme);
        EXIGER(seance.lecture == ligne.lecture && seance.niveau == ligne.niveau &&
               seance.score == ligne.score);
        for (int i = 0; i < NbQuestionsJournal; ++i) {
            const QString erreurs =
                i < ligne.questions.size() ? ligne.questions[i].erreurs.join('|') : QString();
            EXIGER(QLatin1String(seance.erreurs[std::size_t(i)]) == erreurs);
            const int essais = i < ligne.questions.size() ? ligne.questions[i].essais : 0;
            EXIGER(seance.essais[std::size_t(i)] == essais);
        }
    });
    EXIGER(suivante == complete.lignes.size());
    EXIGER(resume.lignes.isEmpty());
    EXIGER(resume.etat == complete.etat && resume.raison == complete.raison);
    EXIGER(resume.abimees.size() == complete.abimees.size() &&
           resume.nbAbimees == complete.nbAbimees);
    for (qsizetype i = 0; i < resume.abimees.size(); ++i)
        EXIGER(resume.abimees[i].numero == complete.abimees[i].numero &&
               resume.abimees[i].raison == complete.abimees[i].raison);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    static QTemporaryDir dossier;
    EXIGER(dossier.isValid());
    TEntree entree(donnees, taille);
    const TLigneJournal ajoutee = LigneDe(entree);
    const QByteArray devant = Devant(entree);
    const QByteArray avant = devant + entree.reste();
    const QString journal = dossier.filePath(QStringLiteral("DUPONT.jnl"));
    Ecrire(dossier.filePath(QStringLiteral("DUPONT.sco")), QByteArray(53, '\0'));
    Ecrire(journal, avant);

    const qsizetype nbLignes = avant.count('\n') + 1;
    const TLectureJournal premiere = LireJournal(journal);
    LignesRelues(premiere, nbLignes);
    ResumeIdentique(journal, premiere);

    EXIGER(AnalyserLigneJournal(FormaterLigneJournal(ajoutee)) == ajoutee);
    EXIGER(AjouterAuJournal(dossier.path(), QStringLiteral("dupont"), ajoutee));
    const QByteArray apres = Lire(journal);
    EXIGER(apres.startsWith(avant));
    EXIGER(apres.endsWith(FormaterLigneJournal(ajoutee).toUtf8() + '\n'));
    const TLectureJournal seconde = LireJournal(journal);
    LignesRelues(seconde, apres.count('\n') + 1);
    ResumeIdentique(journal, seconde);
    EXIGER(seconde.lignes.size() == premiere.lignes.size() + 1);
    EXIGER(seconde.lignes.last() == ajoutee);
    return 0;
}
