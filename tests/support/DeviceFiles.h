#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>

// Makes a character device of the given numbers at `path`, such as a null (1, 3) or full
// (1, 7) device of the test's own. Only root may: for anyone else the reason to skip the case
// comes back; with RUTAVO_REQUIRE_DEVICES set (CI runs as root) a refusal fails the test.
inline std::optional<std::string> makeDevice(const QString &path, unsigned major, unsigned minor)
{
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(major, minor)) == 0)
        return std::nullopt;
    const int error = errno;
    const std::string reason = "mknod " + path.toStdString() + ": " + std::strerror(error)
        + "; only root may make device files";
    if (error != EPERM || qEnvironmentVariableIsSet("RUTAVO_REQUIRE_DEVICES"))
        ADD_FAILURE() << reason;
    return reason;
}
