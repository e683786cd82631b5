#pragma once

#include <csignal>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "parameter_set.h"
#include "support/captured_stderr.h"
#include "support/recording_prompts.h"

namespace veltrane::testing {

using namespace model;

// The parameter set after a pass in which the form was confirmed with the shown values: every
// field that the stages read holds what its entry text reads as, so reals show a decimal point
// ("10.0", "5.0") and whole readings do not ("80").
inline ParameterSet confirmed_case(int particle_No, int interaction_No, int unit_No)
{
    ParameterSet p;
    set_shape(p, particle_No);
    if (particle_No == 3) {
        read_field(p, fields::length, "100");
        read_field(p, fields::radius1, "10");
        apply_plate_rule(p);
    } else {
        read_field(p, fields::radius1, "10");
        read_field(p, fields::radius2, "10");
        if (particle_No == 2) {
            read_field(p, fields::length, "100");
        }
    }
    set_repulsion(p, interaction_No);
    set_unit(p, unit_No);
    read_field(p, fields::Hamaker, "5");
    read_field(p, fields::temperature_c, "25");
    if (interaction_No == 1) {
        read_field(p, fields::ion_conc, "0.01");
        read_field(p, fields::cation_valence, "1");
        read_field(p, fields::anion_valence, "1");
        read_field(p, fields::dielectric, "80");
        read_field(p, fields::zeta, "50");
    } else {
        read_field(p, fields::solvent_MW, "72");
        read_field(p, fields::dispersant_MW, "10000");
        read_field(p, fields::adl_thickness, "2.5");
        read_field(p, fields::adl_conc, "15");
        read_field(p, fields::interaction, "0.4");
    }
    read_field(p, fields::min_d, "0.1");
    read_field(p, fields::max_d, "20");
    read_field(p, fields::step, "0.1");
    return p;
}

inline QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot prepare " + path.toStdString());
    }
}

// Every name in a folder, hidden ones (a left-over temporary file) included.
inline QStringList folder_listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Permission bits do not bind the superuser; while this lives a root test process acts as
// "nobody", so that a read-only folder refuses it as it would refuse a user.
class ActAsUnprivileged {
public:
    ActAsUnprivileged()
    {
        if (geteuid() == 0) {
            acting_ = setegid(nobody) == 0 && seteuid(nobody) == 0;
        }
    }
    ~ActAsUnprivileged()
    {
        if (acting_) {
            (void)seteuid(0);
            (void)setegid(0);
        }
    }
    ActAsUnprivileged(const ActAsUnprivileged&) = delete;
    ActAsUnprivileged& operator=(const ActAsUnprivileged&) = delete;

private:
    static constexpr uid_t nobody = 65534;
    bool acting_ = false;
};

// A full disk, as the process sees it: while this lives no file may grow beyond `bytes`;
// writes past it fail with EFBIG instead of raising SIGXFSZ.
class DiskFullAfter {
public:
    explicit DiskFullAfter(rlim_t bytes)
    {
        previous_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskFullAfter()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_signal_);
    }
    DiskFullAfter(const DiskFullAfter&) = delete;
    DiskFullAfter& operator=(const DiskFullAfter&) = delete;

private:
    rlimit previous_{};
    void (*previous_signal_)(int) = SIG_DFL;
};

}  // namespace veltrane::testing
