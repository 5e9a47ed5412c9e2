// SPDX-License-Identifier: GPL-3.0-or-later
#include "AdaptateursFenetre.h"

#include "QuorPlan.h"
#include "Quorscor.h"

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

void TScoreQuorScore::EnregistrerScore()
{
    m_score.EnregistrerScore();
}

void TCarteQuorPlan::PointVersPixel(double x, double y, qint16& px, qint16& py) const
{
    m_plan.PointVersPixel(x, y, px, py);
}

void TCarteQuorPlan::PixelVersPoint(qint16 px, qint16 py, double& x, double& y) const
{
    m_plan.PixelVersPoint(px, py, x, y);
}
