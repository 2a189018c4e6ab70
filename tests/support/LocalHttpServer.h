#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A tiny HTTP server on a free 127.0.0.1 port with canned answers per path, for tests that must
// never reach the network. Every wait is bounded; the destructor closes everything.
class LocalHttpServer : private juce::Thread
{
public:
    struct Answer
    {
        Answer (int c = 200, std::string b = {}, bool h = false, int delay = 0)
            : code (c)
            , body (std::move (b))
            , hang (h)
            , delayMs (delay)
        {
        }

        int code = 200;
        std::string body;
        bool hang = false; // accept the request and never answer
        int delayMs = 0;   // answer only after this long (a slow server that still answers)
    };

    LocalHttpServer()
        : juce::Thread ("LocalHttpServer")
    {
        if (listener.createListener (0, "127.0.0.1"))
            startThread();
    }

    ~LocalHttpServer() override { stopThread (5000); }

    bool isListening() const { return isThreadRunning(); }
    int port() const { return listener.getBoundPort(); }
    juce::String base() const { return "http://127.0.0.1:" + juce::String (port()); }

    // Requests that arrived (their paths), connections accepted so far.
    int requestCount() const { return requests.load(); }

    void setAnswer (const std::string& path, Answer answer)
    {
        std::lock_guard<std::mutex> guard (lock);
        answers[path] = std::move (answer);
    }

    // A port on this machine where nothing listens (it was free a moment ago).
    static int closedPort()
    {
        juce::StreamingSocket probe;
        if (!probe.createListener (0, "127.0.0.1"))
            return 1;
        const auto p = probe.getBoundPort();
        probe.close();
        return p;
    }

private:
    void run() override
    {
        // At most this many connections per server: a runaway client cannot keep it busy forever.
        for (int connection = 0; connection < 200 && !threadShouldExit(); ++connection)
        {
            if (listener.waitUntilReady (true, 50) != 1)
            {
                --connection;
                continue;
            }
            std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
            if (client == nullptr)
                continue;
            serve (std::move (client));
        }
    }

    void serve (std::unique_ptr<juce::StreamingSocket> client)
    {
        // The request head, read for at most two seconds and 16 KiB.
        std::string head;
        const auto end = juce::Time::currentTimeMillis() + 2000;
        while (head.find ("\r\n\r\n") == std::string::npos && head.size() < 16384 &&
               juce::Time::currentTimeMillis() < end && !threadShouldExit())
        {
            if (client->waitUntilReady (true, 50) != 1)
                continue;
            char buffer[1024];
            const auto n = client->read (buffer, (int) sizeof (buffer), false);
            if (n <= 0)
                break;
            head.append (buffer, (size_t) n);
        }
        ++requests;

        const auto firstLine = head.substr (0, head.find ("\r\n"));
        const auto pathStart = firstLine.find (' ');
        const auto pathEnd = firstLine.find (' ', pathStart + 1);
        const auto path =
            pathStart == std::string::npos ? std::string() : firstLine.substr (pathStart + 1, pathEnd - pathStart - 1);

        Answer answer{404, "", false};
        {
            std::lock_guard<std::mutex> guard (lock);
            if (const auto found = answers.find (path); found != answers.end())
                answer = found->second;
        }

        if (answer.hang)
        {
            // Kept open, unanswered, until the client gives up or the server ends.
            hanging.push_back (std::move (client));
            return;
        }

        for (const auto until = juce::Time::currentTimeMillis() + answer.delayMs;
             juce::Time::currentTimeMillis() < until && !threadShouldExit();)
            juce::Thread::sleep (10);

        std::string reply =
            "HTTP/1.1 " + std::to_string (answer.code) + (answer.code == 200 ? " OK" : " Not Found") +
            "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string (answer.body.size()) +
            "\r\nConnection: close\r\n\r\n" + answer.body;
        size_t sent = 0;
        while (sent < reply.size() && !threadShouldExit())
        {
            const auto n = client->write (reply.data() + sent, (int) juce::jmin<size_t> (reply.size() - sent, 65536));
            if (n <= 0)
                break;
            sent += (size_t) n;
        }
    }

    juce::StreamingSocket listener;
    std::mutex lock;
    std::map<std::string, Answer> answers;
    std::vector<std::unique_ptr<juce::StreamingSocket>> hanging;
    std::atomic<int> requests{0};
};
