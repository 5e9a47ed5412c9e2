// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exercise/rules/Collaborateurs.h>

class TQuorPlan;
class TQuorScore;

// The window's score keeper as the rules' score holder.
class TScoreQuorScore : public TDetenteurScore
{
public:
    explicit TScoreQuorScore(TQuorScore& score) : m_score(score) {}

    int Note() const override;
    void SetNote(int note) override;
    void SetTheme(const QString& theme) override;
    // Through the score keeper, which writes the score line and the journal's line.
    TIssueEnregistrement EnregistrerScore(const TBilanPartie& partie) override;

private:
    TQuorScore& m_score;
};

// The window's map as the rules' pixel conversions.
class TCarteQuorPlan : public TConversionCarte
{
public:
    explicit TCarteQuorPlan(const TQuorPlan& plan) : m_plan(plan) {}

    void PointVersPixel(double x, double y, qint16& px, qint16& py) const override;
    void PixelVersPoint(qint16 px, qint16 py, double& x, double& y) const override;

private:
    const TQuorPlan& m_plan;
};
