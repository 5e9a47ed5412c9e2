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

template <typename T> void TPlanReglages::ReglerSimple(T& champ, T valeur)
{
    if (valeur == champ)
        return;
    champ = valeur;
    ChangementDemande();
}

void TPlanReglages::setAxes(TOptionAxes valeur)
{
    ReglerSimple(FAxes, valeur);
}

void TPlanReglages::setAxesGradu(TOptionGradu valeur)
{
    ReglerSimple(FAxesGradu, valeur);
}

void TPlanReglages::setGrilleStyle(TOptionGrille valeur)
{
    ReglerSimple(FGrilleStyle, valeur);
}

void TPlanReglages::setFleche(qint16 valeur)
{
    ReglerSimple(FFleche, valeur);
}

void TPlanReglages::setRepere(TOptionRepere valeur)
{
    if (valeur == FRepere)
        return;
    FRepere = valeur;
    Recalculer();
    ChangementDemande();
}

void TPlanReglages::ReglerBorne(double& borne, double valeur, bool acceptee, const QString& message)
{
    if (MemeValeur(borne, valeur))
        return;
    if (!acceptee) {
        ErreurDePlage(message);
        return;
    }
    borne = valeur;
    if (FReglageEnCours)
        return;
    Recalculer();
    ChangementDemande();
}

void TPlanReglages::setXmin(double valeur)
{
    ReglerBorne(FXmin, valeur, valeur < FXmax, MessageXmin());
}

void TPlanReglages::setXmax(double valeur)
{
    ReglerBorne(FXmax, valeur, valeur > FXmin, MessageXmax());
}

void TPlanReglages::setYmin(double valeur)
{
    ReglerBorne(FYmin, valeur, valeur < FYmax, MessageYmin());
}

void TPlanReglages::setYmax(double valeur)
{
    ReglerBorne(FYmax, valeur, valeur > FYmin, MessageYmax());
}

void TPlanReglages::setPasGradu(double valeur)
{
    if (MemeValeur(FPasGradu, valeur) || valeur < 0)
        return;
    if (valeur != 0)
        FPasGradu = valeur;
    else if (const double automatique = PasGraduAuto(); automatique > 0)
        setPasGradu(automatique); // a range too narrow for any step leaves the step as it is
    ChangementDemande();
}

void TPlanReglages::DeplacerBorneLibre(void (TPlanReglages::*setter)(double), double valeur)
{
    FReglageEnCours = true;
    (this->*setter)(valeur);
    FReglageEnCours = false;
}

void TPlanReglages::setPixelsPourX(double valeur)
{
    if (MemeValeur(FPixelsPourX, valeur) || !(valeur > 0))
        return;
    FPixelsPourX = valeur;
    if (FRepere == RepereQcq)
        DeplacerBorneLibre(&TPlanReglages::setXmax, Width() / FPixelsPourX + FXmin);
    else
        Recalculer();
    ChangementDemande();
}

void TPlanReglages::setPixelsPourY(double valeur)
{
    if (MemeValeur(FPixelsPourY, valeur) || !(valeur > 0))
        return;
    FPixelsPourY = valeur;
    if (FRepere == RepereQcq)
        DeplacerBorneLibre(&TPlanReglages::setYmax, Height() / FPixelsPourY + FYmin);
    else
        Recalculer();
    ChangementDemande();
}
