/*
 * Runs a Python HTTP server as a child process for as long as one object lives. The constructor
 * prepares the folder and clears the old log, spawns the child with its standard input and output
 * on pipes, and blocks until two port numbers have come back. After that the two processes share
 * files: the child's log tells a test what was asked for, and a flag file written into the root
 * lets held answers go. The destructor ends the child and waits for it.
 */
#pragma once

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// The network tests' HTTP server (loopback_server.py, whose docstring lists
// the routes): serves the files under root on 127.0.0.1 at a port of its own,
// beside an FTP port that only notes that someone knocked.
// Runs from construction to destruction; it also stops by itself when this
// process goes away.
class LoopbackServer {
public:
    explicit LoopbackServer(const std::filesystem::path& root)
    {
        std::filesystem::create_directories(root);
        // canonical() throws for a path that does not exist, so the folder is made first.
        root_ = std::filesystem::canonical(root);
        // Beside the root, not in it: a root of /tmp/x/served logs to /tmp/x/served.requests.
        log_ = root_.parent_path() / (root_.filename().string() + ".requests");
        std::filesystem::remove(log_);
        spawn();
    }
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    int ftpPort() const { return ftpPort_; }
    const std::filesystem::path& root() const { return root_; }
    // path starts with '/'.
    std::string url(std::string_view path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    std::string ftpUrl(std::string_view path) const
    {
        return "ftp://127.0.0.1:" + std::to_string(ftpPort_) + std::string(path);
    }

    // Every request path received so far, with its query, and "FTP" for each
    // FTP connection, in arrival order.
    std::vector<std::string> requests() const
    {
        std::vector<std::string> paths;
        std::ifstream log(log_);
        for (std::string line; std::getline(log, line);)
            paths.push_back(line);
        return paths;
    }

    // Lets the answers held by /hold/<flag>/... go.
    void release(std::string_view flag) const { std::ofstream(root_ / flag).put('\n'); }

private:
    void spawn()
    {
        int toServer[2];
        int fromServer[2];
        // Close-on-exec keeps the child from inheriting this side's pipe ends; the copies made by
        // dup2 below stay open. If the child held the write end of its own input, it would not see
        // that input end.
        if (pipe2(toServer, O_CLOEXEC) != 0)
            throw std::runtime_error("loopback server: no pipe");
        if (pipe2(fromServer, O_CLOEXEC) != 0) {
            closeBoth(toServer);
            throw std::runtime_error("loopback server: no pipe");
        }
        std::vector<std::string> arguments{
            PYTHON3_EXECUTABLE, LOOPBACK_SERVER_SCRIPT, "--root", root_.string(), "--log", log_.string()};
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toServer[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromServer[1], STDOUT_FILENO);
        const int spawned = posix_spawn(&pid_, PYTHON3_EXECUTABLE, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With the child's write end closed here, readPort() meets the end of the pipe if the
        // child dies early, instead of waiting forever.
        close(toServer[0]);
        close(fromServer[1]);
        toServer_ = toServer[1];
        fromServer_ = fromServer[0];
        // No destructor runs after a throwing constructor, so stop() is called by hand; the pid of
        // -1 keeps it from signalling a process that was not started.
        if (spawned != 0) {
            pid_ = -1;
            stop();
            throw std::runtime_error("loopback server: cannot run " PYTHON3_EXECUTABLE);
        }
        port_ = readPort();
        ftpPort_ = readPort();
        if (port_ <= 0 || ftpPort_ <= 0) {
            stop();
            throw std::runtime_error("loopback server: no port announced");
        }
    }

    // Takes one byte at a time so that nothing of the next line is swallowed. A closed pipe or
    // text that is no number gives 0, which spawn() refuses.
    int readPort() const
    {
        std::string line;
        char character = 0;
        while (read(fromServer_, &character, 1) == 1 && character != '\n')
            line += character;
        try {
            return std::stoi(line);
        } catch (const std::exception&) {
            return 0;
        }
    }

    void stop()
    {
        if (toServer_ >= 0)
            close(toServer_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (fromServer_ >= 0)
            close(fromServer_);
        toServer_ = fromServer_ = pid_ = -1;
    }

    static void closeBoth(int (&pipe)[2])
    {
        close(pipe[0]);
        close(pipe[1]);
    }

    std::filesystem::path root_;
    std::filesystem::path log_;
    pid_t pid_ = -1;
    int toServer_ = -1;
    int fromServer_ = -1;
    int port_ = 0;
    int ftpPort_ = 0;
};
