// SPDX-License-Identifier: GPL-3.0-or-later
#include "RaisonsFichier.h"

#include "Enregistrements.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cerrno>

QString RaisonSysteme(int erreur, TAcces acces)
{
    const bool lecture = acces == TAcces::Lecture;
    switch (erreur) {
    case ENOENT:
        // A file being created is missing only when its folder is.
        return lecture ? QStringLiteral("il n'existe pas")
                       : QStringLiteral("le dossier n'existe pas");
    case EACCES:
    case EPERM:
        return lecture ? QStringLiteral("la lecture n'est pas autorisée")
                       : QStringLiteral("l'écriture n'est pas autorisée");
    case ENOTDIR:
        return QStringLiteral("ce n'est pas un dossier");
    case EISDIR:
        return QStringLiteral("c'est un dossier");
    case ELOOP:
        return QStringLiteral("c'est un lien, il n'est pas suivi");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("le disque est plein");
    case EROFS:
        return QStringLiteral("le support est en lecture seule");
    case EIO:
        return QStringLiteral("erreur du disque ou du réseau");
    default:
        return QStringLiteral("erreur du système n° %1").arg(erreur);
    }
}

QString RaisonOuverture(const QString& raison)
{
    return QStringLiteral("impossible de l'ouvrir : %1").arg(raison);
}

QString RaisonScoresTropCourt(qint64 taille)
{
    return QStringLiteral("fichier trop court (%1 octets) : l'identité d'un élève en occupe %2")
        .arg(taille)
        .arg(TFicheEleve::taille);
}

QString RaisonIdentiteIllisible()
{
    return QStringLiteral(
        "ce n'est pas une fiche d'élève : le nom, le prénom ou la classe ne peut pas être lu");
}

QString RaisonLignesScoreIllisibles(const QList<qsizetype>& numeros)
{
    QStringList textes;
    textes.reserve(numeros.size());
    for (const qsizetype numero : numeros)
        textes.append(QString::number(numero));
    return (numeros.size() == 1 ? QStringLiteral("ligne de score n° %1 illisible, ignorée")
                                : QStringLiteral("lignes de score n° %1 illisibles, ignorées"))
        .arg(textes.join(QStringLiteral(", ")));
}

QString RaisonLigneIncomplete(qsizetype octets)
{
    return QStringLiteral("la fin du fichier est une ligne incomplète (%1 octets), ignorée")
        .arg(octets);
}

QString RaisonLignesNonLues(qsizetype lues)
{
    return QStringLiteral("fichier trop grand : seules ses %1 premières lignes sont lues")
        .arg(lues);
}

QString RaisonJournalIllisible(const QString& raison)
{
    return QStringLiteral("journal illisible : %1").arg(raison);
}

QString RaisonLignesJournalIllisibles(qsizetype nombre,
                                      const QList<std::pair<int, QString>>& premieres)
{
    Q_ASSERT(nombre > 0 && !premieres.isEmpty());
    if (nombre == 1)
        return QStringLiteral("journal, ligne %1 illisible (%2) : ignorée")
            .arg(premieres.first().first)
            .arg(premieres.first().second);
    QStringList details;
    for (qsizetype i = 0; i < std::min(premieres.size(), LignesJournalNommees); ++i)
        details << QStringLiteral("ligne %1 : %2").arg(premieres[i].first).arg(premieres[i].second);
    if (nombre > LignesJournalNommees)
        details << QStringLiteral("…");
    // Grouped as a French reader expects: «8 388 485 lignes».
    return QStringLiteral("journal, %1 lignes illisibles ignorées (%2)")
        .arg(QLocale(QLocale::French, QLocale::France).toString(nombre))
        .arg(details.join(QStringLiteral(" ; ")));
}
