// SPDX-License-Identifier: GPL-3.0-or-later
// A passthrough file system that waits a fixed time before every operation, as a school's file
// server far down a busy network would:
//   ralentir SOURCE MOUNT_POINT -o delai=MS[,cache=SECONDS] [fuse options]
// Every request the kernel sends (look-up, status, open, read, write, lock-free close...) waits
// `delai` milliseconds, then is done on SOURCE. `cache` is how long the kernel may keep names and
// file status without asking again (0, the default, asks every time, as a client without cache).
// Locks are left to the kernel, so they hold between the programs of one mount only: the same as
// a network client that keeps its locks to itself.
#define FUSE_USE_VERSION 31
#define _GNU_SOURCE

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

struct reglages
{
    char* source;
    int delai_ms;
    int cache_s;
};

static struct reglages reglages;
static int racine = -1;

static const struct fuse_opt options[] = {
    {"delai=%d", offsetof(struct reglages, delai_ms), 0},
    {"cache=%d", offsetof(struct reglages, cache_s), 0},
    FUSE_OPT_END,
};

static void attendre(void)
{
    if (reglages.delai_ms <= 0)
        return;
    struct timespec duree = {reglages.delai_ms / 1000, (long)(reglages.delai_ms % 1000) * 1000000L};
    while (nanosleep(&duree, &duree) != 0 && errno == EINTR) {
    }
}

// The path below SOURCE, for the *at calls on its descriptor: "/" is ".", "/a/b" is "a/b".
static const char* relatif(const char* chemin)
{
    while (*chemin == '/')
        ++chemin;
    return *chemin ? chemin : ".";
}

static int resultat(int retour)
{
    return retour < 0 ? -errno : retour;
}

static void* demarrer(struct fuse_conn_info* connexion, struct fuse_config* config)
{
    (void)connexion;
    config->use_ino = 1;
    config->entry_timeout = reglages.cache_s;
    config->attr_timeout = reglages.cache_s;
    config->negative_timeout = reglages.cache_s;
    // Without a cache every open reads the file again, as a client that keeps nothing.
    config->kernel_cache = 0;
    config->auto_cache = reglages.cache_s > 0;
    return NULL;
}

static void depuis_statx(const struct statx* sx, struct stat* st)
{
    memset(st, 0, sizeof *st);
    st->st_dev = makedev(sx->stx_dev_major, sx->stx_dev_minor);
    st->st_ino = sx->stx_ino;
    st->st_mode = sx->stx_mode;
    st->st_nlink = sx->stx_nlink;
    st->st_uid = sx->stx_uid;
    st->st_gid = sx->stx_gid;
    st->st_rdev = makedev(sx->stx_rdev_major, sx->stx_rdev_minor);
    st->st_size = (off_t)sx->stx_size;
    st->st_blksize = sx->stx_blksize;
    st->st_blocks = (blkcnt_t)sx->stx_blocks;
    st->st_atim.tv_sec = sx->stx_atime.tv_sec;
    st->st_atim.tv_nsec = sx->stx_atime.tv_nsec;
    st->st_mtim.tv_sec = sx->stx_mtime.tv_sec;
    st->st_mtim.tv_nsec = sx->stx_mtime.tv_nsec;
    st->st_ctim.tv_sec = sx->stx_ctime.tv_sec;
    st->st_ctim.tv_nsec = sx->stx_ctime.tv_nsec;
}

static int etat(const char* chemin, struct stat* st, struct fuse_file_info* fi)
{
    attendre();
    // Without a cache of ours, the status comes from the share below, not from its client's
    // cache either.
    const int synchro = reglages.cache_s > 0 ? 0 : AT_STATX_FORCE_SYNC;
    struct statx sx;
    const int retour =
        fi ? statx((int)fi->fh, "", AT_EMPTY_PATH | synchro, STATX_BASIC_STATS, &sx)
           : statx(racine, relatif(chemin), AT_SYMLINK_NOFOLLOW | synchro, STATX_BASIC_STATS, &sx);
    if (retour != 0)
        return -errno;
    depuis_statx(&sx, st);
    return 0;
}

static int acces(const char* chemin, int masque)
{
    attendre();
    return resultat(faccessat(racine, relatif(chemin), masque, 0));
}

static int lire_lien(const char* chemin, char* tampon, size_t taille)
{
    attendre();
    const ssize_t n = readlinkat(racine, relatif(chemin), tampon, taille - 1);
    if (n < 0)
        return -errno;
    tampon[n] = '\0';
    return 0;
}

static int lister(const char* chemin, void* tampon, fuse_fill_dir_t remplir, off_t position,
                  struct fuse_file_info* fi, enum fuse_readdir_flags drapeaux)
{
    (void)position;
    (void)fi;
    (void)drapeaux;
    attendre();
    const int fd = openat(racine, relatif(chemin), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return -errno;
    DIR* dossier = fdopendir(fd);
    if (!dossier) {
        close(fd);
        return -errno;
    }
    struct dirent* entree;
    while ((entree = readdir(dossier)) != NULL) {
        struct stat st;
        memset(&st, 0, sizeof st);
        st.st_ino = entree->d_ino;
        st.st_mode = (mode_t)(DTTOIF(entree->d_type));
        if (remplir(tampon, entree->d_name, &st, 0, 0))
            break;
    }
    closedir(dossier);
    return 0;
}

static int creer_noeud(const char* chemin, mode_t mode, dev_t numero)
{
    attendre();
    return resultat(mknodat(racine, relatif(chemin), mode, numero));
}

static int creer_dossier(const char* chemin, mode_t mode)
{
    attendre();
    return resultat(mkdirat(racine, relatif(chemin), mode));
}

static int supprimer(const char* chemin)
{
    attendre();
    return resultat(unlinkat(racine, relatif(chemin), 0));
}

static int supprimer_dossier(const char* chemin)
{
    attendre();
    return resultat(unlinkat(racine, relatif(chemin), AT_REMOVEDIR));
}

static int lien_symbolique(const char* cible, const char* chemin)
{
    attendre();
    return resultat(symlinkat(cible, racine, relatif(chemin)));
}

static int renommer(const char* ancien, const char* nouveau, unsigned int drapeaux)
{
    attendre();
    return resultat(renameat2(racine, relatif(ancien), racine, relatif(nouveau), drapeaux));
}

static int lien(const char* ancien, const char* nouveau)
{
    attendre();
    return resultat(linkat(racine, relatif(ancien), racine, relatif(nouveau), 0));
}

static int changer_mode(const char* chemin, mode_t mode, struct fuse_file_info* fi)
{
    attendre();
    if (fi)
        return resultat(fchmod((int)fi->fh, mode));
    return resultat(fchmodat(racine, relatif(chemin), mode, 0));
}

static int changer_proprietaire(const char* chemin, uid_t uid, gid_t gid, struct fuse_file_info* fi)
{
    attendre();
    if (fi)
        return resultat(fchown((int)fi->fh, uid, gid));
    return resultat(fchownat(racine, relatif(chemin), uid, gid, AT_SYMLINK_NOFOLLOW));
}

static int tronquer(const char* chemin, off_t taille, struct fuse_file_info* fi)
{
    attendre();
    if (fi)
        return resultat(ftruncate((int)fi->fh, taille));
    const int fd = openat(racine, relatif(chemin), O_WRONLY);
    if (fd < 0)
        return -errno;
    const int retour = resultat(ftruncate(fd, taille));
    close(fd);
    return retour;
}

static int dater(const char* chemin, const struct timespec temps[2], struct fuse_file_info* fi)
{
    attendre();
    if (fi)
        return resultat(futimens((int)fi->fh, temps));
    return resultat(utimensat(racine, relatif(chemin), temps, AT_SYMLINK_NOFOLLOW));
}

static int ouvrir_descripteur(int fd, struct fuse_file_info* fi)
{
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    // No page cache of the kernel between two opens: every read reaches the server.
    fi->keep_cache = reglages.cache_s > 0;
    return 0;
}

static int creer(const char* chemin, mode_t mode, struct fuse_file_info* fi)
{
    attendre();
    return ouvrir_descripteur(openat(racine, relatif(chemin), fi->flags, mode), fi);
}

static int ouvrir(const char* chemin, struct fuse_file_info* fi)
{
    attendre();
    return ouvrir_descripteur(openat(racine, relatif(chemin), fi->flags & ~O_NOFOLLOW), fi);
}

static int lire(const char* chemin, char* tampon, size_t taille, off_t position,
                struct fuse_file_info* fi)
{
    (void)chemin;
    attendre();
    return resultat((int)pread((int)fi->fh, tampon, taille, position));
}

static int ecrire(const char* chemin, const char* tampon, size_t taille, off_t position,
                  struct fuse_file_info* fi)
{
    (void)chemin;
    attendre();
    return resultat((int)pwrite((int)fi->fh, tampon, taille, position));
}

static int etat_systeme(const char* chemin, struct statvfs* st)
{
    attendre();
    const int fd = openat(racine, relatif(chemin), O_RDONLY | O_PATH);
    if (fd < 0)
        return -errno;
    const int retour = resultat(fstatvfs(fd, st));
    close(fd);
    return retour;
}

static int vider(const char* chemin, struct fuse_file_info* fi)
{
    (void)chemin;
    attendre();
    // A close that reports the errors of writes still on their way, as close(2) does.
    const int copie = dup((int)fi->fh);
    if (copie < 0)
        return -errno;
    return resultat(close(copie));
}

static int fermer(const char* chemin, struct fuse_file_info* fi)
{
    (void)chemin;
    attendre();
    close((int)fi->fh);
    return 0;
}

static int synchroniser(const char* chemin, int donnees, struct fuse_file_info* fi)
{
    (void)chemin;
    attendre();
    return resultat(donnees ? fdatasync((int)fi->fh) : fsync((int)fi->fh));
}

static off_t positionner(const char* chemin, off_t position, int origine, struct fuse_file_info* fi)
{
    (void)chemin;
    attendre();
    const off_t retour = lseek((int)fi->fh, position, origine);
    return retour < 0 ? -errno : retour;
}

static const struct fuse_operations operations = {
    .init = demarrer,
    .getattr = etat,
    .access = acces,
    .readlink = lire_lien,
    .readdir = lister,
    .mknod = creer_noeud,
    .mkdir = creer_dossier,
    .symlink = lien_symbolique,
    .unlink = supprimer,
    .rmdir = supprimer_dossier,
    .rename = renommer,
    .link = lien,
    .chmod = changer_mode,
    .chown = changer_proprietaire,
    .truncate = tronquer,
    .utimens = dater,
    .create = creer,
    .open = ouvrir,
    .read = lire,
    .write = ecrire,
    .statfs = etat_systeme,
    .flush = vider,
    .release = fermer,
    .fsync = synchroniser,
    .lseek = positionner,
};

// The first argument that is no option is SOURCE; the next one is the mount point.
static int argument(void* donnees, const char* texte, int cle, struct fuse_args* arguments)
{
    (void)donnees;
    (void)arguments;
    if (cle == FUSE_OPT_KEY_NONOPT && reglages.source == NULL) {
        reglages.source = realpath(texte, NULL);
        return 0;
    }
    return 1;
}

int main(int argc, char* argv[])
{
    struct fuse_args arguments = FUSE_ARGS_INIT(argc, argv);
    if (fuse_opt_parse(&arguments, &reglages, options, argument) != 0)
        return 1;
    if (reglages.source == NULL) {
        fprintf(stderr, "usage: ralentir SOURCE MOUNT_POINT -o delai=MS[,cache=SECONDS]\n");
        return 1;
    }
    racine = open(reglages.source, O_RDONLY | O_DIRECTORY);
    if (racine < 0) {
        perror(reglages.source);
        return 1;
    }
    umask(0);
    const int retour = fuse_main(arguments.argc, arguments.argv, &operations, NULL);
    fuse_opt_free_args(&arguments);
    free(reglages.source);
    return retour;
}
