// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReglagesCartilo.h"

#include "DossierScores.h"
#include "FichierIni.h"

namespace {
const QString SectionCartilo = QStringLiteral("Cartilo");
const QString CleCoach = QStringLiteral("Coach");
const QString CleNiveau = QStringLiteral("Niveau");
const QString CleMode = QStringLiteral("Mode");
const QLatin1String Actif("1");
constexpr int NiveauMin = 1;
constexpr int NiveauMax = 4;

template <typename T>
void choisir(T& valeur, TSourceReglage& source, const std::optional<T>& compte,
             const std::optional<T>& classe, const std::optional<T>& systeme)
{
    const std::pair<const std::optional<T>&, TSourceReglage> sources[] = {
        {compte, TSourceReglage::Compte},
        {classe, TSourceReglage::Classe},
        {systeme, TSourceReglage::Systeme},
    };
    for (const auto& [donnee, origine] : sources)
        if (donnee) {
            valeur = *donnee;
            source = origine;
            return;
        }
}
} // namespace

TValeursCartilo LireValeursIni(const QString& chemin)
{
    const TFichierIni ini(chemin, QString());
    TValeursCartilo valeurs;
    const QString coach = ini.LireTexte(SectionCartilo, CleCoach, QString()).trimmed();
    if (!coach.isEmpty())
        valeurs.coaching = coach == Actif;
    bool nombre = false;
    const int niveau = ini.LireTexte(SectionCartilo, CleNiveau, QString()).trimmed().toInt(&nombre);
    if (nombre && niveau >= NiveauMin && niveau <= NiveauMax)
        valeurs.niveau = niveau;
    const QString mode = ini.LireTexte(SectionCartilo, CleMode, QString()).trimmed().toLower();
    if (mode == QLatin1String("lire") || mode == QLatin1String("marquer"))
        valeurs.lecture = mode == QLatin1String("lire");
    return valeurs;
}

TReglagesCartilo CombinerReglages(const TValeursCartilo& compte, const TValeursCartilo& classe,
                                  const TValeursCartilo& systeme)
{
    TReglagesCartilo reglages;
    choisir(reglages.coaching, reglages.sourceCoaching, compte.coaching, classe.coaching,
            systeme.coaching);
    choisir(reglages.niveau, reglages.sourceNiveau, compte.niveau, classe.niveau, systeme.niveau);
    choisir(reglages.lecture, reglages.sourceMode, compte.lecture, classe.lecture, systeme.lecture);
    return reglages;
}

TReglagesCartilo LireReglagesCartilo(const QString& dossierScores)
{
    return CombinerReglages(LireValeursIni(CheminFichierIni()),
                            LireReglagesClasse(dossierScores).valeurs,
                            LireValeursIni(CheminFichierIniSysteme()));
}

TReglagesCartilo LireReglagesCartilo()
{
    return LireReglagesCartilo(LireDossierScores());
}
