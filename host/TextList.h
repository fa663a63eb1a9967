#pragma once

#include <algorithm>
#include <string>
#include <vector>

// Lists as a person writes them in a message: "a, b or c"; whole numbers with runs of three or
// more joined by a dash ("1-16, 25, 36, 49 or 64").
class TextList
{
public:
    static std::string either(const std::vector<std::string>& items)
    {
        std::string list;

        for (std::size_t i = 0; i < items.size(); ++i)
            list += (i == 0 ? "" : i + 1 == items.size() ? " or " : ", ") + items[i];

        return list;
    }

    static std::string numbers(std::vector<int> values)
    {
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        std::vector<std::string> items;

        for (std::size_t i = 0; i < values.size();)
        {
            auto last = i;

            while (last + 1 < values.size() && values[last + 1] == values[last] + 1)
                ++last;

            if (last >= i + 2)
            {
                items.push_back(std::to_string(values[i]) + "-" + std::to_string(values[last]));
                i = last + 1;
            }
            else
            {
                items.push_back(std::to_string(values[i++]));
            }
        }

        return either(items);
    }
};
