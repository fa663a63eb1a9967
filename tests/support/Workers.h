#pragma once

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

// Threads that loop on their work until told to stop, counting their rounds: the host's and the
// framework's threads of a threads test. Each has its own random numbers, seeded by its place.
class Workers
{
public:
    ~Workers() { stop(); }

    // How long a threads test runs its workers together, in seconds: ZUN_THREADS_SECONDS, else a few.
    static double runSeconds()
    {
        if (const char* text = std::getenv("ZUN_THREADS_SECONDS"))
            return std::max(0.5, std::atof(text));
        return 3.0;
    }

    void add(std::function<void(std::mt19937&)> work)
    {
        const auto seed = static_cast<std::mt19937::result_type>(threads.size() + 1);
        rounds.push_back(std::make_unique<std::atomic<long>>(0));
        auto* counter = rounds.back().get();
        threads.emplace_back([this, work, seed, counter] {
            std::mt19937 random(seed);
            while (!stopping.load())
            {
                work(random);
                counter->fetch_add(1);
            }
        });
    }

    void stop()
    {
        stopping.store(true);
        for (auto& thread : threads)
            if (thread.joinable())
                thread.join();
    }

    std::size_t size() const { return threads.size(); }
    long roundsOf(std::size_t worker) const { return rounds[worker]->load(); }

private:
    std::atomic<bool> stopping { false };
    std::vector<std::thread> threads;
    std::vector<std::unique_ptr<std::atomic<long>>> rounds;
};
