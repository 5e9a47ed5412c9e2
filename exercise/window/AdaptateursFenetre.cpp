// SPDX-License-Identifier: GPL-3.0-or-later
#include "AdaptateursFenetre.h"

#include "Enregistrements.h"
#include "ErreurFichier.h"
#include "FichierJournal.h"
#include "QuorPlan.h"
#include "Quorscor.h"

namespace {

TLigneJournal LigneDuJournal(const TBilanPartie& partie, const QString& theme, int note)
{
    TLigneJournal ligne;
    const QDateTime maintenant = QDateTime::currentDateTime();
    ligne.horodatage = maintenant.addMSecs(-maintenant.time().msec());
    ligne.theme = theme;
    ligne.lecture = partie.lecture;
    ligne.niveau = partie.niveau;
    ligne.score = note;
    for (const TBilanQuestion& question :
         partie.questions.first(std::min<qsizetype>(partie.questions.size(), NbQuestionsJournal))) {
        QStringList erreurs;
        for (const TGenreErreur genre : question.erreurs)
            erreurs << CodeGenreErreur(genre);
        ligne.questions.append(
            {question.cibleX, question.cibleY, question.essais, question.passee, erreurs});
    }
    return ligne;
}

} // namespace

int TScoreQuorScore::Note() const
{
    return m_score.Note();
}

void TScoreQuorScore::SetNote(int note)
{
    m_score.setNote(note);
}

void TScoreQuorScore::SetTheme(const QString& theme)
{
    m_score.setTheme(theme);
}

bool TScoreQuorScore::EnregistrerScore()
{
    return m_score.EnregistrerScore();
}

bool TScoreQuorScore::JournaliserPartie(const TBilanPartie& partie)
{
    const TRegistre& registre = m_score.Registre();
    const QString theme = m_score.Theme().left(decltype(TLigneScore::Theme)::capacite);
    try {
        // A pupil without a score file has nothing recorded, and no journal either.
        AjouterAuJournal(registre.DossierScores, registre.CodeEleve,
                         LigneDuJournal(partie, theme, m_score.Note()));
        return true;
    } catch (const ErreurFichier&) {
        return false;
    }
}

void TCarteQuorPlan::PointVersPixel(double x, double y, qint16& px, qint16& py) const
{
    m_plan.PointVersPixel(x, y, px, py);
}

void TCarteQuorPlan::PixelVersPoint(qint16 px, qint16 py, double& x, double& y) const
{
    m_plan.PixelVersPoint(px, py, x, y);
}
