/* trivial.c - a program that only exits: the floor for start-up. */
int main(void) { return 0; }
