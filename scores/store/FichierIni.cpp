// SPDX-License-Identifier: GPL-3.0-or-later
#include "FichierIni.h"

#include "ErreurFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <optional>

namespace {
const QChar debutSection = QLatin1Char('[');
const QChar finSection = QLatin1Char(']');
const QChar egal = QLatin1Char('=');
const QChar debutCommentaire = QLatin1Char(';');

QString texteChemin(const QString& chemin)
{
    return QDir::toNativeSeparators(chemin);
}

[[noreturn]] void echouerEcriture(const QString& chemin, const QString& raison = {})
{
    QString message = QStringLiteral("Impossible d'écrire le fichier d'initialisation « %1 »")
                          .arg(texteChemin(chemin));
    if (!raison.isEmpty())
        message += QStringLiteral(" : ") + raison;
    throw ErreurFichier(message + QLatin1Char('.'));
}

// The file's lines, each with its own end of line, so that unchanged lines are written back byte
// for byte.
struct TLignesIni
{
    QList<QByteArray> lignes;
    QByteArray finDeLigne = "\n";

    static TLignesIni depuis(const QByteArray& contenu)
    {
        TLignesIni resultat;
        if (contenu.contains("\r\n"))
            resultat.finDeLigne = "\r\n";
        qsizetype debut = 0;
        while (debut < contenu.size()) {
            const qsizetype fin = contenu.indexOf('\n', debut);
            const qsizetype suivant = fin < 0 ? contenu.size() : fin + 1;
            resultat.lignes.append(contenu.mid(debut, suivant - debut));
            debut = suivant;
        }
        return resultat;
    }

    QByteArray contenu() const { return lignes.join(); }
};

QString texteDe(const QByteArray& ligne)
{
    QString texte = QString::fromUtf8(ligne);
    // An editor may have put a byte order mark before the first line.
    if (texte.startsWith(QChar(0xFEFF)))
        texte.remove(0, 1);
    return texte.trimmed();
}

std::optional<QString> nomDeSection(const QByteArray& ligne)
{
    const QString texte = texteDe(ligne);
    if (!texte.startsWith(debutSection))
        return std::nullopt;
    const qsizetype fin = texte.indexOf(finSection);
    return texte.mid(1, fin < 0 ? -1 : fin - 1).trimmed();
}

std::optional<QString> nomDeCle(const QByteArray& ligne)
{
    const QString texte = texteDe(ligne);
    const qsizetype position = texte.indexOf(egal);
    if (texte.startsWith(debutCommentaire) || position <= 0)
        return std::nullopt;
    return texte.left(position).trimmed();
}

QString valeurDe(const QByteArray& ligne)
{
    const QString texte = texteDe(ligne);
    return texte.mid(texte.indexOf(egal) + 1).trimmed();
}

bool memeNom(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section's lines lie: its header, and the first line of the next section (or the end).
struct TPlageSection
{
    qsizetype entete = -1;
    qsizetype fin = -1;
};

TPlageSection trouverSection(const QList<QByteArray>& lignes, const QString& section)
{
    TPlageSection plage;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const auto nom = nomDeSection(lignes[i]);
        if (!nom)
            continue;
        if (plage.entete >= 0) {
            plage.fin = i;
            return plage;
        }
        if (memeNom(*nom, section))
            plage.entete = i;
    }
    plage.fin = lignes.size();
    return plage;
}

qsizetype trouverCle(const QList<QByteArray>& lignes, const TPlageSection& plage,
                     const QString& cle)
{
    for (qsizetype i = plage.entete + 1; i < plage.fin; ++i) {
        const auto nom = nomDeCle(lignes[i]);
        if (nom && memeNom(*nom, cle))
            return i;
    }
    return -1;
}

bool estBlanche(const QByteArray& ligne)
{
    return ligne.trimmed().isEmpty();
}

void terminerDerniereLigne(TLignesIni& ini)
{
    if (!ini.lignes.isEmpty() && !ini.lignes.last().endsWith('\n'))
        ini.lignes.last().append(ini.finDeLigne);
}

void poserCle(TLignesIni& ini, const QString& section, const QString& cle, const QString& valeur)
{
    const TPlageSection plage = trouverSection(ini.lignes, section);
    const QByteArray valeurBrute = valeur.toUtf8();
    if (plage.entete < 0) {
        terminerDerniereLigne(ini);
        if (!ini.lignes.isEmpty() && !estBlanche(ini.lignes.last()))
            ini.lignes.append(ini.finDeLigne);
        ini.lignes.append('[' + section.toUtf8() + ']' + ini.finDeLigne);
        ini.lignes.append(cle.toUtf8() + '=' + valeurBrute + ini.finDeLigne);
        return;
    }
    const qsizetype trouvee = trouverCle(ini.lignes, plage, cle);
    if (trouvee >= 0) {
        QByteArray& ligne = ini.lignes[trouvee];
        const QByteArray fin = ligne.endsWith("\r\n") ? "\r\n" : ligne.endsWith('\n') ? "\n" : "";
        ligne = ligne.left(ligne.indexOf('=') + 1) + valeurBrute + fin;
        return;
    }
    // A new key goes after the section's last non-blank line.
    qsizetype apres = plage.fin;
    while (apres > plage.entete + 1 && estBlanche(ini.lignes[apres - 1]))
        --apres;
    if (apres == ini.lignes.size())
        terminerDerniereLigne(ini);
    ini.lignes.insert(apres, cle.toUtf8() + '=' + valeurBrute + ini.finDeLigne);
}

// The file's content, empty when it does not exist; nothing when it exists but cannot be read.
std::optional<QByteArray> lireContenu(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.exists())
        return QByteArray();
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fichier.readAll();
}
} // namespace

TFichierIni::TFichierIni(const QString& chemin) : m_chemin(chemin) {}

QString TFichierIni::lireTexte(const QString& section, const QString& cle,
                               const QString& defaut) const
{
    const auto contenu = lireContenu(m_chemin);
    if (!contenu)
        return defaut;
    const TLignesIni ini = TLignesIni::depuis(*contenu);
    const TPlageSection plage = trouverSection(ini.lignes, section);
    if (plage.entete < 0)
        return defaut;
    const qsizetype ligne = trouverCle(ini.lignes, plage, cle);
    if (ligne < 0)
        return defaut;
    return valeurDe(ini.lignes[ligne]).left(longueurMaxValeur);
}

void TFichierIni::ecrireTexte(const QString& section, const QString& cle, const QString& valeur)
{
    // A line break would let the value write lines of its own.
    if (valeur.contains(QLatin1Char('\n')) || valeur.contains(QLatin1Char('\r')))
        echouerEcriture(m_chemin,
                        QStringLiteral("la valeur de « %1 » contient un saut de ligne").arg(cle));
    const auto contenu = lireContenu(m_chemin);
    if (!contenu)
        echouerEcriture(m_chemin, QStringLiteral("le fichier ne peut pas être lu"));
    TLignesIni ini = TLignesIni::depuis(*contenu);
    poserCle(ini, section, cle, valeur);

    if (!QDir().mkpath(QFileInfo(m_chemin).absolutePath()))
        echouerEcriture(m_chemin, QStringLiteral("son dossier ne peut pas être créé"));
    // The old file stays whole until the new one is complete on disk.
    QSaveFile fichier(m_chemin);
    const QByteArray nouveau = ini.contenu();
    // Unbuffered, so that a short write (a full disk) is seen here: a buffered flush may miss it.
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        fichier.write(nouveau) != nouveau.size() || !fichier.commit())
        echouerEcriture(m_chemin);
}
