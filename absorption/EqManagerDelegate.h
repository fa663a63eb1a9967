#pragma once

// Where the current values of the filter's inputs are read (the owner implements it).
class EqManagerDelegate
{
public:
    virtual double getDistance() = 0;    // metres
    virtual double getTemperature() = 0; // degrees Celsius
    virtual double getHumidity() = 0;    // relative humidity, percent
    virtual double getWetRatio() = 0;    // 0 to 1
    virtual ~EqManagerDelegate() = default;
};
