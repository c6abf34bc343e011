msg.out
main.inp
met.dat
work1.tmp
work2.tmp
'/dev/full'
links.out
series.csv
