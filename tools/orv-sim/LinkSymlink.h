#pragma once

#include <QString>

// The --link symlink to the current pty slave. Replacing it goes through a
// temporary name and rename(), so a client never sees a missing or half-made
// link while it is being pointed at a new pty.
class LinkSymlink
{
public:
    explicit LinkSymlink(const QString& path) : m_path(path) {}
    ~LinkSymlink() { remove(); }
    LinkSymlink(const LinkSymlink&) = delete;
    LinkSymlink& operator=(const LinkSymlink&) = delete;

    bool pointAt(const QString& target, QString* error);
    void remove();
    const QString& path() const { return m_path; }

private:
    QString m_path;
    bool m_made = false;
};
