// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialoguesFichiers.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QTreeView>

namespace {
// The columns of QFileSystemModel.
constexpr int ColonneTaille = 1;
constexpr int ColonneDate = 3;
// Room for the columns whole; never more than the screen, leaving room for the frame.
constexpr QSize TailleVoulue(900, 560);
constexpr qreal ProportionEcranMax = 0.9;
// The list's view inside Qt's dialog.
const char* const NomVueDetaillee = "treeView";

// Sits between the file system model and the dialog's views, rewriting only the displayed text of
// sizes and dates. Rows, columns and the other roles pass through unchanged.
class TColonnesEnFrancais : public QIdentityProxyModel
{
public:
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* fichiers = qobject_cast<const QFileSystemModel*>(sourceModel());
        // The texts below need a QFileSystemModel as source; with any other model the data goes
        // through as it is.
        if (role != Qt::DisplayRole || !fichiers || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        // The index received belongs to this proxy, while isDir, size and lastModified expect one
        // of the source model.
        const QModelIndex source = mapToSource(index);
        // «2,93 Kio», «26/12/2026 09:36», whatever the user's locale.
        const QLocale francais(QLocale::French, QLocale::France);
        // A folder falls through to the model's own text instead of showing a size.
        if (index.column() == ColonneTaille && !fichiers->isDir(source))
            return francais.formattedDataSize(fichiers->size(source));
        if (index.column() == ColonneDate)
            return francais.toString(fichiers->lastModified(source), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

// Common body of the three public functions, which differ only in mode, accept mode and filter. It
// blocks until the dialog closes.
QString choisir(QWidget* parent, const QString& titre, const QString& depart, const QString& filtre,
                QFileDialog::FileMode mode, QFileDialog::AcceptMode acceptation)
{
    QFileDialog dialogue(parent, titre, depart, filtre);
    // The proxy model and the search for the list's view both need Qt's own dialog; a native one
    // would ignore them.
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.setFileMode(mode);
    dialogue.setAcceptMode(acceptation);
    if (mode == QFileDialog::Directory)
        dialogue.setOption(QFileDialog::ShowDirsOnly);
    // The dialog takes it as its child.
    dialogue.setProxyModel(new TColonnesEnFrancais);
    QSize taille = TailleVoulue;
    // The parent's screen comes first, so that the limit fits the place where the dialog should
    // open. Width and height are limited separately: 1024 x 600 available gives 922 x 540, hence a
    // 900 x 540 dialog.
    if (const QScreen* ecran = parent ? parent->screen() : dialogue.screen())
        taille = taille.boundedTo(ecran->availableGeometry().size() * ProportionEcranMax);
    dialogue.resize(taille);
    // Sizes, types and dates whole, rather than cut to «26/12/…».
    if (auto* vue = dialogue.findChild<QTreeView*>(NomVueDetaillee))
        for (int colonne = ColonneTaille; colonne <= ColonneDate; ++colonne)
            vue->header()->setSectionResizeMode(colonne, QHeaderView::ResizeToContents);
    // Cancelling and accepting without a selection give the same empty text, so a caller has one
    // case to test.
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return {};
    // The file modes used here select a single path, so the first is the whole answer.
    return dialogue.selectedFiles().constFirst();
}
} // namespace

QString ChoisirDossierExistant(QWidget* parent, const QString& titre, const QString& depart)
{
    // No filter is passed, since the dialog lists only folders in this mode.
    return choisir(parent, titre, depart, QString(), QFileDialog::Directory,
                   QFileDialog::AcceptOpen);
}

QString ChoisirFichierAOuvrir(QWidget* parent, const QString& titre, const QString& depart,
                              const QString& filtre)
{
    return choisir(parent, titre, depart, filtre, QFileDialog::ExistingFile,
                   QFileDialog::AcceptOpen);
}

QString ChoisirFichierAEnregistrer(QWidget* parent, const QString& titre,
                                   const QString& proposition, const QString& filtre)
{
    // AnyFile accepts a name that does not exist yet. With AcceptSave, Qt itself asks before an
    // existing file is chosen.
    return choisir(parent, titre, proposition, filtre, QFileDialog::AnyFile,
                   QFileDialog::AcceptSave);
}
