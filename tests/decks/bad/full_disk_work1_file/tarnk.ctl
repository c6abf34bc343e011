msg.out
main.inp
met.dat
'/dev/full'
work2.tmp
report.out
links.out
series.csv
