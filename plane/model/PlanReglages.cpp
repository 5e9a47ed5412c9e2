// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanReglages.h"

#include <cmath>

namespace {
// A value that is not a number counts as the current one, so it is ignored.
bool MemeValeur(double actuelle, double nouvelle)
{
    return nouvelle == actuelle || std::isnan(nouvelle);
}
} // namespace

QString TPlanReglages::MessageXmin()
{
    return QStringLiteral("La valeur de Xmin doit être inférieure à celle de Xmax");
}

QString TPlanReglages::MessageXmax()
{
    return QStringLiteral("La valeur de Xmax doit être supérieure à celle de Xmin");
}

QString TPlanReglages::MessageYmin()
{
    return QStringLiteral("La valeur de Ymin doit être inférieure à celle de Ymax");
}

QString TPlanReglages::MessageYmax()
{
    return QStringLiteral("La valeur de Ymax doit être supérieure à celle de Ymin");
}

// For fields the frame does not depend on: the value is stored and a repaint asked for, with no
// Recalculer.
template <typename T> TEffetReglage TPlanReglages::ReglerSimple(T& champ, T valeur)
{
    if (valeur == champ)
        return {};
    champ = valeur;
    return {true, {}};
}

TEffetReglage TPlanReglages::setAxes(TOptionAxes valeur)
{
    return ReglerSimple(FAxes, valeur);
}

TEffetReglage TPlanReglages::setAxesGradu(TOptionGradu valeur)
{
    return ReglerSimple(FAxesGradu, valeur);
}

TEffetReglage TPlanReglages::setGrilleStyle(TOptionGrille valeur)
{
    return ReglerSimple(FGrilleStyle, valeur);
}

TEffetReglage TPlanReglages::setFleche(qint16 valeur)
{
    return ReglerSimple(FFleche, valeur);
}

TEffetReglage TPlanReglages::setRepere(TOptionRepere valeur)
{
    if (valeur == FRepere)
        return {};
    // Stored first, because Recalculer picks the derivation by FRepere.
    FRepere = valeur;
    Recalculer();
    return {true, {}};
}

TEffetReglage TPlanReglages::ReglerBorne(double& borne, double valeur, bool acceptee,
                                         const QString& message)
{
    // Tested before acceptee: a NaN fails the setters' comparisons and would otherwise come back
    // with a refusal message.
    if (MemeValeur(borne, valeur))
        return {};
    if (!acceptee)
        return {false, message};
    borne = valeur;
    // Set by DeplacerBorneLibre: the bound is kept, and the scale it was computed from is left
    // alone.
    if (FReglageEnCours)
        return {};
    // The frame mode has the last word on the bound just stored. In the creation frame setXmin(-5)
    // is accepted, then FixerOrthoCentre puts -2.5 back from the scale of 20.
    Recalculer();
    return {true, {}};
}

TEffetReglage TPlanReglages::setXmin(double valeur)
{
    return ReglerBorne(FXmin, valeur, valeur < FXmax, MessageXmin());
}

TEffetReglage TPlanReglages::setXmax(double valeur)
{
    return ReglerBorne(FXmax, valeur, valeur > FXmin, MessageXmax());
}

TEffetReglage TPlanReglages::setYmin(double valeur)
{
    return ReglerBorne(FYmin, valeur, valeur < FYmax, MessageYmin());
}

TEffetReglage TPlanReglages::setYmax(double valeur)
{
    return ReglerBorne(FYmax, valeur, valeur > FYmin, MessageYmax());
}

TEffetReglage TPlanReglages::setPasGradu(double valeur)
{
    if (MemeValeur(FPasGradu, valeur) || valeur < 0)
        return {};
    // Zero asks for the automatic step. The inner call gets a positive value, so it goes no
    // deeper; its effect is dropped because the repaint is asked for here even if the step stays
    // the same.
    if (valeur != 0)
        FPasGradu = valeur;
    else if (const double automatique = PasGraduAuto(); automatique > 0)
        (void)setPasGradu(automatique); // a range too narrow for any step leaves the step as it is
    return {true, {}};
}

// The free frame's scale moves one bound through that bound's own setter, whose test and message
// apply, while the frame is not derived again.
TEffetReglage TPlanReglages::DeplacerBorneLibre(TEffetReglage (TPlanReglages::*setter)(double),
                                                double valeur)
{
    // Without the flag, ReglerBorne would call Recalculer, which derives both scales again from
    // the bounds.
    FReglageEnCours = true;
    const TEffetReglage borne = (this->*setter)(valeur);
    FReglageEnCours = false;
    // Under the flag an accepted bound returns an empty effect, so the repaint is asked for here;
    // a refusal adds its text.
    return {true, borne.refus};
}

TEffetReglage TPlanReglages::setPixelsPourX(double valeur)
{
    if (MemeValeur(FPixelsPourX, valeur) || !(valeur > 0))
        return {};
    FPixelsPourX = valeur;
    if (FRepere == RepereQcq)
        return DeplacerBorneLibre(&TPlanReglages::setXmax, Width() / FPixelsPourX + FXmin);
    Recalculer();
    return {true, {}};
}

TEffetReglage TPlanReglages::setPixelsPourY(double valeur)
{
    if (MemeValeur(FPixelsPourY, valeur) || !(valeur > 0))
        return {};
    FPixelsPourY = valeur;
    // The free frame takes its y scale from this setter; in the other two Recalculer derives it
    // from FPixelsPourX times FRapportXY.
    if (FRepere == RepereQcq)
        return DeplacerBorneLibre(&TPlanReglages::setYmax, Height() / FPixelsPourY + FYmin);
    Recalculer();
    return {true, {}};
}
