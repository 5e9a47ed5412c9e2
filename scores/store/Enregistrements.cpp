// SPDX-License-Identifier: GPL-3.0-or-later
#include "Enregistrements.h"

#include "CodePage.h"

#include <QtEndian>

namespace {
// Field offsets inside the records, as every program of the family lays them out.
constexpr int positionNom = 0;
constexpr int positionPrenom = 21;
constexpr int positionClasse = 42;
constexpr int positionTheme = 0;
constexpr int positionProgramme = 9;
constexpr int positionNbEssais = 18;
constexpr int positionResultat = 20;
} // namespace

QByteArray TFicheEleve::versOctets() const
{
    QByteArray octets(taille, '\0');
    Nom.ecrireOctets(octets.data() + positionNom);
    Prenom.ecrireOctets(octets.data() + positionPrenom);
    Classe.ecrireOctets(octets.data() + positionClasse);
    return octets;
}

TFicheEleve TFicheEleve::depuisOctets(const QByteArray& octets)
{
    Q_ASSERT(octets.size() >= taille);
    TFicheEleve fiche;
    fiche.Nom.lireOctets(octets.constData() + positionNom);
    fiche.Prenom.lireOctets(octets.constData() + positionPrenom);
    fiche.Classe.lireOctets(octets.constData() + positionClasse);
    return fiche;
}

bool TFicheEleve::estLisible(const char* octets)
{
    return decltype(Nom)::estLisible(octets + positionNom) &&
           decltype(Prenom)::estLisible(octets + positionPrenom) &&
           decltype(Classe)::estLisible(octets + positionClasse);
}

TLigneScore TLigneScore::pour(const QString& theme, const QString& programme)
{
    TLigneScore ligne;
    ligne.Theme = AnsiVersOem(theme.left(decltype(Theme)::capacite));
    ligne.Programme = AnsiVersOem(programme.left(decltype(Programme)::capacite));
    return ligne;
}

bool TLigneScore::memePaire(const TLigneScore& autre) const
{
    return Theme == autre.Theme && Programme == autre.Programme;
}

bool TLigneScore::memePaire(const char* octets) const
{
    return Theme.memeTexteQue(octets + positionTheme) &&
           Programme.memeTexteQue(octets + positionProgramme);
}

QByteArray TLigneScore::versOctets() const
{
    QByteArray octets(taille, '\0');
    Theme.ecrireOctets(octets.data() + positionTheme);
    Programme.ecrireOctets(octets.data() + positionProgramme);
    qToLittleEndian(NbEssais, octets.data() + positionNbEssais);
    qToLittleEndian(Resultat, octets.data() + positionResultat);
    return octets;
}

TLigneScore TLigneScore::depuisOctets(const QByteArray& octets)
{
    Q_ASSERT(octets.size() >= taille);
    return depuisOctets(octets.constData());
}

TLigneScore TLigneScore::depuisOctets(const char* octets)
{
    TLigneScore ligne;
    ligne.Theme.lireOctets(octets + positionTheme);
    ligne.Programme.lireOctets(octets + positionProgramme);
    ligne.NbEssais = qFromLittleEndian<quint16>(octets + positionNbEssais);
    ligne.Resultat = qFromLittleEndian<quint16>(octets + positionResultat);
    return ligne;
}

bool TLigneScore::estLisible(const char* octets)
{
    return decltype(Theme)::estLisible(octets + positionTheme) &&
           decltype(Programme)::estLisible(octets + positionProgramme);
}
