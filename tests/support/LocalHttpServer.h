#pragma once

#include "support/Patience.h"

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
    enum class Delivery
    {
        now,
        never,       // accept the request and never answer
        whenReleased // a slow server: the answer goes once the test calls releaseAnswers()
    };

    struct Answer
    {
        Answer (int c = 200, std::string b = {}, Delivery d = Delivery::now)
            : code (c)
            , body (std::move (b))
            , delivery (d)
        {
        }

        int code = 200;
        std::string body;
        Delivery delivery = Delivery::now;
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
    // Answers sent so far.
    int answerCount() const { return answered.load(); }

    // Lets the held answers go (a held answer also goes by itself after the tests' patience, so
    // a client that waits for it cannot hang a test).
    void releaseAnswers() { released = true; }

    // Connections held unanswered whose client still waits: a client that gave up has closed its
    // end, which makes the connection readable.
    int waitingClients()
    {
        std::lock_guard<std::mutex> guard (lock);
        int waiting = 0;
        for (const auto& client : hanging)
            waiting += client->waitUntilReady (true, 0) == 0 ? 1 : 0;
        return waiting;
    }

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
        // The request head, read until it is complete (or the client gives up), at most 16 KiB.
        std::string head;
        const auto end = juce::Time::currentTimeMillis() + testPatienceMs;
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

        Answer answer{404};
        {
            std::lock_guard<std::mutex> guard (lock);
            if (const auto found = answers.find (path); found != answers.end())
                answer = found->second;
        }

        if (answer.delivery == Delivery::never)
        {
            // Kept open, unanswered, until the client gives up or the server ends.
            std::lock_guard<std::mutex> guard (lock);
            hanging.push_back (std::move (client));
            return;
        }

        if (answer.delivery == Delivery::whenReleased)
            for (const auto until = juce::Time::currentTimeMillis() + testPatienceMs;
                 !released && juce::Time::currentTimeMillis() < until && !threadShouldExit();)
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
        ++answered;
    }

    juce::StreamingSocket listener;
    std::mutex lock;
    std::map<std::string, Answer> answers;
    std::vector<std::unique_ptr<juce::StreamingSocket>> hanging;
    std::atomic<int> requests{0}, answered{0};
    std::atomic<bool> released{false};
};
