// SPDX-License-Identifier: GPL-3.0-or-later
// The ini file: over any existing content, a value written (as text or as bytes) reads back whole;
// every other line is kept byte for byte and every other key keeps its value; writing the same
// value again changes nothing.
#include "Propriete.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <scores/store/ErreurFichier.h>
#include <scores/store/FichierIni.h>

namespace {
// Section and key names as the family's programs use them: letters, digits, "_" and spaces inside.
QString nomDe(const QByteArray& octets)
{
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_ ";
    QString nom;
    for (const char octet : octets)
        nom += QLatin1Char(alphabet[quint8(octet) % (sizeof alphabet - 1)]);
    nom = nom.trimmed();
    return nom.isEmpty() ? QStringLiteral("Installation") : nom;
}

// A value as it can be stored: one line, no spaces around it.
QString valeurDe(const QByteArray& octets)
{
    QString valeur = QString::fromUtf8(octets);
    valeur.remove(QLatin1Char('\r'));
    valeur.remove(QLatin1Char('\n'));
    return valeur.trimmed();
}

QList<QByteArray> lignesDe(const QByteArray& contenu)
{
    QList<QByteArray> lignes;
    qsizetype debut = 0;
    while (debut < contenu.size()) {
        const qsizetype fin = contenu.indexOf('\n', debut);
        const qsizetype suivant = fin < 0 ? contenu.size() : fin + 1;
        lignes.append(contenu.mid(debut, suivant - debut));
        debut = suivant;
    }
    return lignes;
}

// A line kept as it was; the last line, when it had no end of line, may have gained one.
bool gardee(const QByteArray& ancienne, const QByteArray& nouvelle, bool derniere)
{
    if (nouvelle == ancienne)
        return true;
    const QByteArray ajout = nouvelle.mid(ancienne.size());
    return derniere && !ancienne.endsWith('\n') && nouvelle.startsWith(ancienne) &&
           (ajout == "\n" || ajout == "\r\n");
}

// The new content is the old one with one line changed in place, or with one to three lines
// inserted in one place (a blank line, a section header, the key).
bool autresLignesGardees(const QByteArray& avant, const QByteArray& apres)
{
    const QList<QByteArray> anciennes = lignesDe(avant);
    const QList<QByteArray> nouvelles = lignesDe(apres);
    const qsizetype n = anciennes.size();
    const qsizetype ajoutees = nouvelles.size() - n;
    constexpr qsizetype ajouteesMax = 3;
    if (ajoutees < 0 || ajoutees > ajouteesMax)
        return false;
    if (ajoutees == 0) {
        qsizetype changees = 0;
        for (qsizetype i = 0; i < n; ++i)
            changees += !gardee(anciennes[i], nouvelles[i], i == n - 1);
        return changees <= 1;
    }
    qsizetype prefixe = 0;
    while (prefixe < n && gardee(anciennes[prefixe], nouvelles[prefixe], prefixe == n - 1))
        ++prefixe;
    qsizetype suffixe = 0;
    while (suffixe < n &&
           gardee(anciennes[n - 1 - suffixe], nouvelles[n - 1 - suffixe + ajoutees], suffixe == 0))
        ++suffixe;
    return prefixe + suffixe >= n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    static const QTemporaryDir dossier;
    static const QString chemin = QDir(dossier.path()).filePath(QStringLiteral("quorvel.ini"));
    constexpr int longueurNomMax = 12;
    // Longer than the 255 characters the family's old programs read.
    constexpr int longueurValeurMax = 1024;

    TEntree entree(donnees, taille);
    const QString section = nomDe(entree.morceau(longueurNomMax));
    const QString cle = nomDe(entree.morceau(longueurNomMax));
    const QString autreCle = nomDe(entree.morceau(longueurNomMax));
    const QByteArray valeurBrute = entree.morceau(longueurValeurMax);
    const QString valeur = valeurDe(valeurBrute);
    const QByteArray avant = entree.reste();
    ecrire(chemin, avant);

    TFichierIni ini(chemin);
    const QString absente = QStringLiteral("\x01absente");
    const QString autreValeur = ini.LireTexte(section, autreCle, absente);
    try {
        ini.EcrireTexte(section, cle, valeur);
    } catch (const ErreurFichier&) {
        EXIGER(!"a one-line value over a readable file must be written");
    }
    const QByteArray apres = lire(chemin);
    EXIGER(ini.LireTexte(section, cle, absente) == valeur);
    EXIGER(autresLignesGardees(avant, apres));
    if (cle.compare(autreCle, Qt::CaseInsensitive) != 0)
        EXIGER(ini.LireTexte(section, autreCle, absente) == autreValeur);

    ini.EcrireTexte(section, cle, valeur);
    EXIGER(lire(chemin) == apres);

    // The same bytes as raw bytes, under the other key.
    QByteArray octets = valeurBrute;
    octets.replace('\r', QByteArray()).replace('\n', QByteArray());
    octets = octets.trimmed();
    try {
        ini.EcrireOctets(section, autreCle, octets);
    } catch (const ErreurFichier&) {
        EXIGER(!"a one-line value over a readable file must be written");
    }
    const QByteArray ensuite = lire(chemin);
    EXIGER(ini.LireOctets(section, autreCle) == octets);
    EXIGER(autresLignesGardees(apres, ensuite));
    if (cle.compare(autreCle, Qt::CaseInsensitive) != 0)
        EXIGER(ini.LireTexte(section, cle, absente) == valeur);
    ini.EcrireOctets(section, autreCle, octets);
    EXIGER(lire(chemin) == ensuite);
    return 0;
}
