// SPDX-License-Identifier: GPL-3.0-or-later
#include "AideCartilo.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <cerrno>
#include <commun/BoiteMessage.h>
#include <scores/store/TraceFichiers.h>

namespace {
// The exercise's log of failed file operations: QT_LOGGING_RULES="cartilo.exercise.debug=true".
Q_LOGGING_CATEGORY(traceExercice, "cartilo.exercise", QtWarningMsg)

const QString ExtensionAide = QStringLiteral(".hlp");
const QString SousDossierDonnees = QStringLiteral("cartilo");
constexpr int LargeurAide = 640;
constexpr int HauteurAide = 600;
} // namespace

QString NomFichierAide(const QString& executable)
{
    const QFileInfo fichier(executable);
    // Only the last suffix is dropped: «cartilo-1.2.exe» leads to «cartilo-1.2.hlp».
    const QString nom =
        fichier.suffix().isEmpty() ? fichier.fileName() : fichier.completeBaseName();
    return QDir(fichier.absolutePath()).filePath(nom + ExtensionAide);
}

QStringList DossiersAide(const QString& executable)
{
    QStringList dossiers;
    const QDir prefixe(QFileInfo(executable).absolutePath() + QStringLiteral("/.."));
    // filePath returns an absolute CARTILO_INSTALL_DATADIR unchanged and puts a relative one under
    // the prefix; cleanPath then removes the «/..» from the text of the path.
    dossiers << QDir::cleanPath(
        prefixe.filePath(QStringLiteral(CARTILO_INSTALL_DATADIR "/") + SousDossierDonnees));
    dossiers << QStringLiteral(CARTILO_FULL_DATADIR "/") + SousDossierDonnees;
    for (const QString& dossier :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        dossiers << QDir(dossier).filePath(SousDossierDonnees);
    // The first occurrence of a repeated folder is the one kept, so the search order is preserved.
    dossiers.removeDuplicates();
    return dossiers;
}

QString TrouverFichierAide(const QString& chemin, const QStringList& dossiers)
{
    // isFile rather than exists, so that a folder bearing the same name is not taken for the help
    // file.
    if (QFileInfo(chemin).isFile())
        return chemin;
    const QString nom = QFileInfo(chemin).fileName();
    for (const QString& dossier : dossiers) {
        QString candidat = QDir(dossier).filePath(nom);
        if (QFileInfo(candidat).isFile())
            return candidat;
    }
    return {};
}

TAideFenetre::TAideFenetre(QWidget* parent) : QDialog(parent), m_texte(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("AideFenetre"));
    setWindowTitle(QStringLiteral("Aide de Cartilo"));
    m_texte->setObjectName(QStringLiteral("AideTexte"));
    // A web link in the help is not handed over to the desktop's browser.
    m_texte->setOpenExternalLinks(false);
    m_texte->setAccessibleName(QStringLiteral("Texte de l'aide"));
    auto* boutons = new QDialogButtonBox(this);
    // The reject role makes the box emit rejected, which the connection below turns into closing
    // the dialog, as the Escape key does.
    QPushButton* fermer = boutons->addButton(TexteBouton::Fermer, QDialogButtonBox::RejectRole);
    fermer->setObjectName(QStringLiteral("AideFermer"));
    fermer->setAccessibleName(QStringLiteral("Fermer l'aide"));
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(m_texte);
    disposition->addWidget(boutons);
    resize(LargeurAide, HauteurAide);
    // Comes last because it starts from the size set just above and needs the layout's contents
    // for the minimum size.
    TenirDansLEcran();
}

// On a small screen (800 x 600) the help and its title bar, "Fermer" included, stay in view; the
// pupil can still resize it.
void TAideFenetre::TenirDansLEcran()
{
    const QRect ecran = screen()->availableGeometry();
    // setGeometry places the window without its frame, so room for the title bar and borders is
    // added for the fitting and taken off again at the end.
    const QMargins marges(BordDeCadre, HauteurBarreDeTitre + BordDeCadre, BordDeCadre, BordDeCadre);
    // The order matters: the size is first cut to the screen, then raised to the minimum, so the
    // minimum wins on a very small screen.
    QRect place(QPoint(),
                size().grownBy(marges).boundedTo(ecran.size()).expandedTo(minimumSizeHint()));
    place.moveCenter(ecran.center());
    setGeometry(place.marginsRemoved(marges));
}

bool TAideFenetre::Ouvrir(const QString& fichier)
{
    QFile source(fichier);
    if (!source.open(QIODevice::ReadOnly)) {
        // errno is passed on at once, before another call can change it.
        TracerEchec(traceExercice, QStringLiteral("open help file"), fichier, errno);
        return false;
    }
    // Set only after a successful opening: on failure the previous text and file name stay as they
    // were.
    m_fichier = fichier;
    m_texte->setHtml(QString::fromUtf8(source.readAll()));
    return true;
}
