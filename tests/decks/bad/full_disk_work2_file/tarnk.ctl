msg.out
main.inp
met.dat
work1.tmp
'/dev/full'
report.out
links.out
series.csv
