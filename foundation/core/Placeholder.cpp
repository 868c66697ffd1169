namespace Tarnwick { }
