// filled in by the headless backend
