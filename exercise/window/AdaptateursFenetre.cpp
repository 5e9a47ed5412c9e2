// SPDX-License-Identifier: GPL-3.0-or-later
#include "AdaptateursFenetre.h"

#include <plane/widget/QuorPlan.h>
#include <scores/dialogs/Quorscor.h>
#include <scores/store/FichierJournal.h>

namespace {

// The run as the journal keeps it; the score keeper adds its theme and score.
TLigneJournal LigneDuJournal(const TBilanPartie& partie)
{
    TLigneJournal ligne;
    // The clock is read once, so the milliseconds removed belong to the same instant: 12:00:05.730
    // is kept as 12:00:05.000.
    const QDateTime maintenant = QDateTime::currentDateTime();
    ligne.horodatage = maintenant.addMSecs(-maintenant.time().msec());
    ligne.lecture = partie.lecture;
    ligne.niveau = partie.niveau;
    // Questions past NbQuestionsJournal are left out of the line. The minimum is needed because
    // first() must not be asked for more items than the list holds.
    for (const TBilanQuestion& question :
         partie.questions.first(std::min<qsizetype>(partie.questions.size(), NbQuestionsJournal))) {
        QStringList erreurs;
        // Errors keep their order and are stored as text codes, so the journal does not depend on
        // the enumeration's numeric values.
        for (const TGenreErreur genre : question.erreurs)
            erreurs << CodeGenreErreur(genre);
        ligne.questions.append(
            {question.cibleX, question.cibleY, question.essais, question.passee, erreurs});
    }
    return ligne;
}

} // namespace

// The adapter holds only a reference, so the score keeper must outlive it.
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

TIssueEnregistrement TScoreQuorScore::EnregistrerScore(const TBilanPartie& partie)
{
    const TEnregistrementPartie issue = m_score.EnregistrerPartie(LigneDuJournal(partie));
    // The two results stay separate, so the caller can tell a missing score from a missing journal
    // line.
    return {issue.scoreEnregistre, issue.journalEcrit};
}

void TCarteQuorPlan::PointVersPixel(double x, double y, qint16& px, qint16& py) const
{
    m_plan.PointVersPixel(x, y, px, py);
}

void TCarteQuorPlan::PixelVersPoint(qint16 px, qint16 py, double& x, double& y) const
{
    m_plan.PixelVersPoint(px, py, x, y);
}
