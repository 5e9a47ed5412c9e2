// SPDX-License-Identifier: GPL-3.0-or-later
#include "LecteurClasse.h"

#include <algorithm>

namespace {
QHash<QString, QList<TEntreeDossier>> grouperParCle(const QList<TEntreeDossier>& entrees)
{
    QHash<QString, QList<TEntreeDossier>> groupes;
    groupes.reserve(entrees.size());
    for (const TEntreeDossier& entree : entrees)
        groupes[CleDuFichier(entree.nom)].append(entree);
    for (auto& fichiers : groupes)
        std::sort(fichiers.begin(), fichiers.end(),
                  [](const TEntreeDossier& a, const TEntreeDossier& b) { return a.nom < b.nom; });
    return groupes;
}
} // namespace

TLecteurClasse::TLecteurClasse(const QString& dossier) : m_dossier(dossier) {}

TChangements TLecteurClasse::actualiser()
{
    TChangements changements;
    const TListeDossier liste = ListerDossierClasse(m_dossier);
    if (!liste.lisible) {
        changements.illisiblesChanges = liste.raison != m_raisonDossier;
        m_raisonDossier = liste.raison;
        return changements;
    }
    changements.illisiblesChanges = !m_raisonDossier.isEmpty();
    m_raisonDossier.clear();
    m_nomsFichiers.clear();
    m_nomsFichiers.reserve(liste.entrees.size());
    for (const TEntreeDossier& entree : liste.entrees)
        m_nomsFichiers.append(entree.nom);

    QHash<QString, QList<TEntreeDossier>> groupes = grouperParCle(liste.entrees);
    for (auto ancien = m_groupes.begin(); ancien != m_groupes.end();) {
        if (groupes.contains(ancien.key())) {
            ++ancien;
            continue;
        }
        if (ancien->aEleve)
            changements.retires.append(ancien.key());
        changements.illisiblesChanges |= !ancien->illisibles.isEmpty();
        ancien = m_groupes.erase(ancien);
    }
    for (auto groupe = groupes.begin(); groupe != groupes.end(); ++groupe) {
        TGroupe& connu = m_groupes[groupe.key()];
        if (!connu.fichiers.isEmpty() && connu.fichiers == groupe.value())
            continue;
        TLectureCode lecture = LireCode(m_dossier, groupe.value());
        if (lecture.eleve)
            changements.eleves.append(std::move(*lecture.eleve));
        else if (connu.aEleve)
            changements.retires.append(groupe.key());
        changements.illisiblesChanges |=
            !connu.illisibles.isEmpty() || !lecture.illisibles.isEmpty();
        connu = {std::move(groupe.value()), std::move(lecture.illisibles),
                 lecture.eleve.has_value()};
    }
    return changements;
}

QList<TFichierIllisible> TLecteurClasse::illisibles() const
{
    QList<TFichierIllisible> tous;
    for (const TGroupe& groupe : m_groupes)
        tous.append(groupe.illisibles);
    std::stable_sort(tous.begin(), tous.end(),
                     [](const TFichierIllisible& a, const TFichierIllisible& b) {
                         return a.fichier < b.fichier;
                     });
    return tous;
}
