#pragma once
// Runs a piece of game code in a child process that cannot read files the test made unreadable,
// the way a player's copy cannot read a save left behind by one run under sudo.
//
// Tests usually run as root, for whom mode 0600 blocks nothing: then the child gives up root for
// "nobody" and the test's files stay root's own. As an ordinary user the test takes the read
// permission away instead. The child reports through a pipe: an empty report means every check
// in it held.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testing_support {

class AsAnotherUser {
  public:
    static constexpr uid_t kNobody = 65534;

    // Gives `folder` to the child's user, so only the files made unreadable are out of its reach.
    static void HandOver(const std::string& folder) {
        if (::geteuid() == 0) (void)!::chown(folder.c_str(), kNobody, kNobody);
    }
    // Makes `path` unreadable for the child: root's with mode 0600, or no permissions at all.
    static void MakeUnreadable(const std::string& path) {
        if (::geteuid() == 0) {
            (void)!::chown(path.c_str(), 0, 0);
            ::chmod(path.c_str(), 0600);
        } else {
            ::chmod(path.c_str(), 0);
        }
    }

    // Runs `body` in the child and returns its report; "child:..." when the child itself failed.
    static std::string Run(const std::function<std::string()>& body) {
        int fds[2];
        if (::pipe(fds) != 0) return "child: no pipe";
        pid_t pid = ::fork();
        if (pid < 0) return "child: no fork";
        if (pid == 0) {
            ::close(fds[0]);
            std::string report;
            if (::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                report = "child: cannot give up root";
            else
                report = body();
            (void)!::write(fds[1], report.data(), report.size());
            ::_exit(0);  // no exit handlers: they belong to the parent
        }
        ::close(fds[1]);
        std::string report;
        char buf[512];
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
            report.append(buf, static_cast<size_t>(n));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " child: ended abnormally";
        return report;
    }
};

}  // namespace testing_support
