// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <exercise/rules/Collaborateurs.h>
#include <functional>

// Clamps as the score keeper does and remembers every recorded line.
class FauxScore : public TDetenteurScore
{
public:
    struct Ligne
    {
        QString theme;
        int note;
    };

    int Note() const override { return note; }
    // Keeps note between 0 and 100, so 105 is stored as 100 and -3 as 0; a test that writes note
    // directly bypasses this.
    void SetNote(int valeur) override
    {
        valeur = std::clamp(valeur, 0, 100);
        if (valeur == note)
            return;
        note = valeur;
    }
    void SetTheme(const QString& valeur) override { theme = valeur; }
    // Each call adds one entry to lignes and one to bilans, so both lists stay aligned by index.
    // This happens even when enregistre is false: the two flags only shape the returned result.
    TIssueEnregistrement EnregistrerScore(const TBilanPartie& partie) override
    {
        lignes.append({theme, note});
        bilans.append(partie);
        return {enregistre, journalPossible};
    }

    int note = 0;
    QString theme = QStringLiteral("REPERAGE");
    QList<Ligne> lignes;
    QList<TBilanPartie> bilans;
    // Whether the score line reaches the pupil's file.
    bool enregistre = true;
    bool journalPossible = true;
};

// Puts every target on one chosen pixel; turns pixels into points as the exercise's map does.
class FausseCarte : public TConversionCarte
{
public:
    static constexpr double Pixels = 30.0;
    static constexpr double Bord = 6.55;

    // Ignores the point it is given, so it is not the inverse of PixelVersPoint: a test sets the
    // target's pixel and the clicked coordinates independently.
    void PointVersPixel(double, double, qint16& px, qint16& py) const override
    {
        px = pixelX;
        py = pixelY;
    }
    // Pixel rows grow downwards while y grows upwards, hence the opposite signs. Pixel ( 40 ; 40 )
    // gives x = 40 / 30 - 6.55, about -5.22, and y about 5.22.
    void PixelVersPoint(qint16 px, qint16 py, double& x, double& y) const override
    {
        x = px / Pixels - Bord;
        y = Bord - py / Pixels;
    }

    qint16 pixelX = 0;
    qint16 pixelY = 0;
};

// Writes every display call into a journal; Yes/No boxes take their answers from a queue.
class FauxAffichage : public TAffichageExercice
{
public:
    // An Ok box leaves the queue untouched. A Yes/No box takes the first queued answer, or Non
    // once the queue is empty, so Oui must be queued before the call that asks.
    TBoutonPresse AfficherBoite(const QString& texte, const QString& titre,
                                TBoutons boutons) override
    {
        if (boutons == TBoutons::Ok) {
            journal << QStringLiteral("boite %1: %2").arg(titre, texte);
            return TBoutonPresse::Ok;
        }
        journal << QStringLiteral("oui-non %1: %2").arg(titre, texte);
        return reponses.isEmpty() ? TBoutonPresse::Non : reponses.takeFirst();
    }
    void AfficherAvis(const QString& texte) override
    {
        journal << QStringLiteral("avis: ") + texte;
    }
    void DessinerMarques() override
    {
        journal << QStringLiteral("marques");
        // Calling an empty std::function throws, so the hook is tested first. It runs after the
        // journal entry and can already see it.
        if (surDessin)
            surDessin();
    }
    void AfficherCoordonnees(const QString& texte) override
    {
        journal << QStringLiteral("coordonnees: ") + texte;
    }
    void ActiverReponse() override { journal << QStringLiteral("activer"); }
    void ViderReponse() override { journal << QStringLiteral("vider"); }
    void Fermer() override { journal << QStringLiteral("fermer"); }

    QStringList journal;
    QList<TBoutonPresse> reponses;
    std::function<void()> surDessin;
};
